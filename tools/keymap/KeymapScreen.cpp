/*
 * Sets up the bitmap font and viewport, then shows text as glyph objects in the scene, remembering
 * them so the next call can remove them.
 */
#include "KeymapScreen.h"

#include "surfaces/KivSurface.h"
#include "platform/Platform.h"
#include "text/FontText.h"

bool KeymapScreen::init() {
    if (!Scene::init()) return false;
    auto* sheet = new KivSurface;
    sheet->load("./res/l1.bmp");
    sheet->setColorKey(0, 0, 0);
    font.setSheet(sheet);
    font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    addViewport(0, 0, ScreenWidth, ScreenHeight, 0, 0, ScreenWidth, ScreenHeight, nullptr, 0, 0);
    return true;
}

void KeymapScreen::showLines(const std::vector<std::string>& lines) {
    // The old glyphs leave the scene before their pointers are dropped; otherwise they would stay
    // under the new text.
    for (SceneObject* glyph : glyphs) removeObject(glyph);
    glyphs.clear();
    std::vector<SceneObject*> line;
    int row = 0;
    for (const std::string& text : lines) {
        // A line wider than the screen goes on in the rows below.
        for (const std::string& part : wrappedRows(text, KeymapRowCharacters)) {
            // Row counts wrapped parts, not lines: parts at rows 3 and 4 land at y 44 and 56.
            font.drawText(part, KeymapTextX, KeymapTextY + KeymapLineHeight * row++, 1, 0, &line, 1);
            glyphs.insert(glyphs.end(), line.begin(), line.end());
        }
    }
    shown = lines;
}
