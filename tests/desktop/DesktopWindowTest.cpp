#include "game/GameHarness.h"
#include "desktop/DesktopWindow.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"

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

// Full screen takes the display's own size (faked here: the dummy driver
// tells none, and offers every size), and shows either picture at the
// largest whole scale that fits, centred on black.
TEST_F(WindowTest, FullscreenIsTheDisplaysSizeWithThePictureAsLargeAsFitsCentred) {
    const struct {
        int width, height;
        int uprightScale, turnedScale;
    } displays[] = {
        {1920, 1080, 4, 3}, {1280, 1024, 4, 3}, {800, 600, 2, 1}, {3840, 2160, 9, 6}, {320, 320, 1, 1},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height));
        SimulatedDevices machine;
        machine.displayWidth = d.width;
        machine.displayHeight = d.height;
        WindowSettings settings;
        settings.fullscreen = true;
        reopen(settings);
        EXPECT_TRUE(desktopWindow().isFullscreen());
        for (bool turned : {false, true}) {
            SCOPED_TRACE(turned ? "turned" : "upright");
            SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 255, 255, 255));
            presentScreen(turned ? Holding::QuarterTurnClockwise : Holding::Upright);
            ASSERT_EQ(window()->w, d.width);
            ASSERT_EQ(window()->h, d.height);
            const int scale = turned ? d.turnedScale : d.uprightScale;
            const int width = (turned ? 240 : 320) * scale, height = (turned ? 320 : 240) * scale;
            const int left = (d.width - width) / 2, top = (d.height - height) / 2;
            const Uint32 white = inWindow(255, 255, 255);
            const auto pixel = [](int x, int y) { return windowPixel(window(), x, y); };
            EXPECT_EQ(pixel(left, top), white);
            EXPECT_EQ(pixel(left + width - 1, top + height - 1), white);
            // Black around it: the picture one scale larger would not fit.
            const auto blackAt = [&](bool inside, int x, int y) { return !inside || pixel(x, y) == 0u; };
            EXPECT_TRUE(blackAt(left > 0, left - 1, top));
            EXPECT_TRUE(blackAt(top > 0, left, top - 1));
            EXPECT_TRUE(blackAt(left + width < d.width, left + width, top + height - 1));
            EXPECT_TRUE(blackAt(top + height < d.height, left + width - 1, top + height));
            EXPECT_TRUE(width + width / scale > d.width || height + height / scale > d.height);
        }
    }
}

// Without a mode of the display's size the game says so and opens its
// window, as without full screen.
TEST_F(WindowTest, FullscreenWithoutAModeOfTheDisplaysSizeOpensAWindow) {
    const struct {
        int width, height;
        std::vector<SDL_Rect> modes;
        const char* line;
    } cases[] = {
        {1920, 1080, {{0, 0, 1280, 1024}, {0, 0, 640, 480}}, "No fullscreen mode of 1920x1080: showing a window\n"},
        {1920, 1080, {}, "No fullscreen mode of 1920x1080: showing a window\n"},
        {0, 0, {{0, 0, 1920, 1080}}, "No fullscreen mode of the display's size: showing a window\n"},
        {320, 240, {{0, 0, 320, 240}}, "The display's 320x240 is smaller than the picture: showing a window\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SimulatedDevices machine;
        machine.displayWidth = c.width;
        machine.displayHeight = c.height;
        machine.modesGiven = true;
        machine.modes = c.modes;
        WindowSettings settings;
        settings.fullscreen = true;
        testing::internal::CaptureStdout();
        shutdownPlatform();
        desktopWindow().settings = settings;
        const bool up = initPlatform();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(up);
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        EXPECT_FALSE(desktopWindow().isFullscreen());
        EXPECT_EQ(window()->w, 640);
        EXPECT_EQ(window()->h, 480);
    }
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
