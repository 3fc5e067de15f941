#include "game/GameHarness.h"
#include "platform/DesktopWindow.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace {

// How a colour drawn on the 16-bit screen looks in the window (as SDL
// converts it for a 32-bit one).
Uint32 inWindow(uint8_t red, uint8_t green, uint8_t blue) {
    SDL_Surface* dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, Screen->format->Rmask, Screen->format->Gmask,
                                            Screen->format->Bmask, 0);
    SDL_FillRect(dot, nullptr, SDL_MapRGB(dot->format, red, green, blue));
    SDL_Surface* shown = SDL_ConvertSurface(dot, SDL_GetVideoSurface()->format, SDL_SWSURFACE);
    const auto* pixels = static_cast<const uint8_t*>(shown->pixels);
    const Uint32 colour = shown->format->BytesPerPixel == 4 ? *reinterpret_cast<const uint32_t*>(pixels)
                                                            : *reinterpret_cast<const uint16_t*>(pixels);
    SDL_FreeSurface(shown);
    SDL_FreeSurface(dot);
    return colour;
}

// The window's pixel at (x, y), in the window's own format (16 or 32 bits).
Uint32 windowPixel(const SDL_Surface* window, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(window->pixels) + y * window->pitch;
    if (window->format->BytesPerPixel == 4) return reinterpret_cast<const uint32_t*>(row)[x];
    return reinterpret_cast<const uint16_t*>(row)[x];
}

// Brings the platform up again with other window settings, and back to the
// defaults at the end.
class WindowTest : public testing::Test {
protected:
    ~WindowTest() override { reopen(WindowSettings{}); }
    static void reopen(const WindowSettings& settings) {
        testing::internal::CaptureStdout();
        shutdownPlatform();
        desktopWindow().settings = settings;
        const bool up = initPlatform();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(up);
    }
    static SDL_Surface* window() { return SDL_GetVideoSurface(); }
};

TEST_F(WindowTest, WindowIsTheScreenTimesTheScaleAndTurnsForTheGameOnly) {
    for (int scale = 1; scale <= LargestScale; ++scale) {
        for (bool handheldView : {false, true}) {
            WindowSettings settings;
            settings.scale = scale;
            settings.turnGameView = !handheldView;
            reopen(settings);
            // Scenes draw into an off-screen screen of the console's size.
            ASSERT_NE(Screen, window());
            EXPECT_EQ(Screen->w, 320);
            EXPECT_EQ(Screen->h, 240);
            EXPECT_EQ(window()->w, 320 * scale);
            EXPECT_EQ(window()->h, 240 * scale);
            presentScreen(Holding::QuarterTurnClockwise);
            EXPECT_EQ(window()->w, (handheldView ? 320 : 240) * scale) << "scale " << scale;
            EXPECT_EQ(window()->h, (handheldView ? 240 : 320) * scale) << "scale " << scale;
            presentScreen(Holding::Upright);
            EXPECT_EQ(window()->w, 320 * scale);
            EXPECT_EQ(window()->h, 240 * scale);
        }
    }
}

TEST_F(WindowTest, FullscreenKeepsItsModeAndFitsTheTurnedPictureInsideIt) {
    WindowSettings settings;
    settings.scale = 3;
    settings.fullscreen = true;
    reopen(settings);  // the dummy driver offers every size
    EXPECT_TRUE(desktopWindow().isFullscreen());
    EXPECT_EQ(window()->w, 960);
    EXPECT_EQ(window()->h, 720);
    SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 255, 255, 255));
    presentScreen(Holding::QuarterTurnClockwise);
    EXPECT_EQ(window()->w, 960);
    EXPECT_EQ(window()->h, 720);
    // 320 rows do not fit 720 at scale 3: scale 2, 480x640, centred.
    auto pixel = [](int x, int y) { return windowPixel(window(), x, y);
    };
    const Uint32 white = inWindow(255, 255, 255);
    EXPECT_EQ(pixel(240, 40), white);
    EXPECT_EQ(pixel(719, 679), white);
    EXPECT_EQ(pixel(239, 40), 0u);
    EXPECT_EQ(pixel(720, 679), 0u);
    EXPECT_EQ(pixel(480, 39), 0u);
    EXPECT_EQ(pixel(480, 680), 0u);
}

TEST(FullscreenModes, OnlyAModeOfThePictureSizeWillDo) {
    SDL_Rect large{0, 0, 1280, 1024}, exact{0, 0, 640, 480};
    SDL_Rect* withExact[] = {&large, &exact, nullptr};
    SDL_Rect* withoutExact[] = {&large, nullptr};
    EXPECT_TRUE(offersMode(withExact, 640, 480));
    EXPECT_FALSE(offersMode(withoutExact, 640, 480));
    EXPECT_FALSE(offersMode(nullptr, 640, 480));                               // no fullscreen at all
    EXPECT_TRUE(offersMode(reinterpret_cast<SDL_Rect**>(-1), 640, 480));  // any size
}

// The game as the desktop window shows it: an arrow of the left lane in the
// left quarter of the turned window, rising toward the pads at the top.
class TurnedGameTest : public GameTest {};

TEST_F(TurnedGameTest, LeftArrowRisesInTheLeftQuarterOfTheWindow) {
    loadTestSong(session, "#BPM:120;\n#GAP:0;\n#SINGLE:BASIC:1:\n00000000100000000000;\n", 6000);
    start();
    const Uint32 red = inWindow(255, 0, 0);
    struct Extent {
        int left = 1 << 30, right = -1, top = 1 << 30;
    };
    std::vector<Extent> seen;
    for (int frame = 0; frame < 8; ++frame) {
        machine.now += 100;
        game->update();
        game->render();
        SDL_Surface* window = SDL_GetVideoSurface();
        ASSERT_EQ(window->w, 480);
        ASSERT_EQ(window->h, 640);
        Extent extent;
        for (int y = 0; y < window->h; ++y) {
            for (int x = 0; x < window->w; ++x) {
                if (windowPixel(window, x, y) != red) continue;
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
            }
        }
        seen.push_back(extent);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_GE(seen[i].right, 0) << "no arrow in frame " << i;
        EXPECT_GE(seen[i].left, 0);
        EXPECT_LT(seen[i].right, 480 / 4);
        if (i > 0) {
            EXPECT_LT(seen[i].top, seen[i - 1].top) << "frame " << i;
        }
    }
    game->end();
    game = nullptr;
}

}  // namespace
