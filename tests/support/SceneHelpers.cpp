/*
 * Builds plain surfaces and objects for tests to draw, and reads back what came of them. Checks
 * work at two levels: screenPixel looks at the pixels of Screen, while the text helpers walk the
 * scene's objects and pick out the TextLine ones fixed to the screen.
 */
#include "SceneHelpers.h"

#include "text/BitmapFont.h"

#include "platform/Platform.h"

#include <cstdio>
#include <map>
#include <gtest/gtest.h>

uint32_t screenPixel(int x, int y) {
    SDL_LockSurface(Screen);
    const auto* row = static_cast<const uint8_t*>(Screen->pixels) + y * Screen->pitch;
    // The row is read as 16-bit pixels, so Screen must have that depth. Compare the result with
    // screenColour, which maps to the same format.
    const uint32_t pixel = reinterpret_cast<const uint16_t*>(row)[x];
    SDL_UnlockSurface(Screen);
    return pixel;
}

uint32_t screenColour(uint8_t red, uint8_t green, uint8_t blue) {
    return SDL_MapRGB(Screen->format, red, green, blue);
}

KivSurface* solidSurface(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    auto* surface = new KivSurface;
    // createFilled takes blue first and red last, the reverse of this helper's own order.
    surface->createFilled(static_cast<uint16_t>(width), static_cast<uint16_t>(height), blue, green,
                          red);
    return surface;
}

SceneObject* pictureOf(KivSurface* surface, int x, int y) {
    auto* object = new SceneObject;
    object->addFrame(Frame{surface, 0, 0, surface->surface->w, surface->surface->h});
    object->setPosition(x, y);
    object->shown = 1;
    return object;
}

std::string capturedOutput(const std::function<void()>& body) {
    // Text still buffered from before would otherwise be flushed into the capture and counted as
    // body's.
    fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

std::string textAt(Scene* scene, int y) {
    std::map<int, std::string> byX;
    for (auto& entry : scene->objects) {
        const auto* line = dynamic_cast<const TextLine*>(entry.first);
        // The map sorts the parts by x. Hidden lines count here too, unlike in showsLine, and of
        // two lines at one spot the later one visited wins.
        if (line && line->screenFixed && line->y == y) byX[line->x] = line->text;
    }
    std::string text;
    for (auto& [x, part] : byX) text += part;
    return text;
}

bool showsLine(Scene* scene, const std::string& text) {
    for (auto& entry : scene->objects) {
        const auto* line = dynamic_cast<const TextLine*>(entry.first);
        if (line && line->screenFixed && line->shown && line->text == text) return true;
    }
    return false;
}

void expectEveryLineFits(Scene* scene) {
    for (uint16_t i = 0; i < scene->objectCount(); ++i) {
        const auto* line = dynamic_cast<const TextLine*>(scene->objectAt(i));
        if (!line || !line->shown || !line->screenFixed || line->text.empty()) continue;
        // lastGlyph is an index, so a line of four characters is whole when it runs from glyph 0
        // to glyph 3.
        const bool whole = line->firstGlyph == 0 && line->lastGlyph + 1 == static_cast<int>(line->text.size());
        const int width = line->pixels.surface ? line->pixels.surface->w : 0;
        EXPECT_TRUE(whole && line->x >= 0 && line->x + width <= ScreenWidth)
            << "\"" << line->text << "\" at y " << line->y << " runs off the screen";
    }
}
