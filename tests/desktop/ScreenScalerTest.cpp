#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "desktop/ScreenScaler.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr surface16(int width, int height) {
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0),
                      SDL_FreeSurface);
}

uint16_t& at(SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface.pixels) + y * surface.pitch)[x];
}

// Every pixel of the screen different from its neighbours.
SurfacePtr patternedScreen() {
    SurfacePtr screen = surface16(320, 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) at(*screen, x, y) = static_cast<uint16_t>(x * 241 + y * 7 + 1);
    }
    return screen;
}

TEST(ScreenScaler, PictureSizeIsTheScreenTimesTheScaleTurnedOrNot) {
    for (int scale = 1; scale <= 6; ++scale) {
        const PictureSize upright = pictureSize(320, 240, scale, false);
        const PictureSize turned = pictureSize(320, 240, scale, true);
        EXPECT_EQ(upright.width, 320 * scale);
        EXPECT_EQ(upright.height, 240 * scale);
        EXPECT_EQ(turned.width, 240 * scale);
        EXPECT_EQ(turned.height, 320 * scale);
    }
}

// Every picture pixel against the mapping it must follow, at every scale
// (7 for the larger ones a full screen may take), upright and turned, with
// each kind of loop (where the processor has it), placed away from the
// target's corner (as a fullscreen mode places it), with the target's
// border left alone.
TEST(ScreenScaler, EveryPixelLandsWhereTheMappingSays) {
    SurfacePtr screen = patternedScreen();
    for (int scale = 1; scale <= 7; ++scale) {
        for (ScalerKernel kernel : {ScalerKernel::Avx2, ScalerKernel::Sse2, ScalerKernel::Plain}) {
            for (bool turned : {false, true}) {
                const PictureSize size = pictureSize(320, 240, scale, turned);
                const int offsetX = 3, offsetY = 5;
                SurfacePtr target = surface16(size.width + 2 * offsetX, size.height + 2 * offsetY);
                SDL_FillRect(target.get(), nullptr, 0xffff);
                scaleScreen(*screen, *target, scale, turned, offsetX, offsetY, kernel);
                int wrong = 0;
                for (int py = 0; py < target->h; ++py) {
                    for (int px = 0; px < target->w; ++px) {
                        const int x = px - offsetX, y = py - offsetY;
                        uint16_t expected = 0xffff;
                        if (x >= 0 && y >= 0 && x < size.width && y < size.height) {
                            // Turned: picture column c shows screen row 239 - c / scale,
                            // picture row r screen column r / scale.
                            expected = turned ? at(*screen, y / scale, 239 - x / scale)
                                              : at(*screen, x / scale, y / scale);
                        }
                        if (at(*target, px, py) != expected && ++wrong < 5) {
                            ADD_FAILURE() << "scale " << scale << (turned ? " turned" : " upright") << " at ("
                                          << px << ", " << py << ")";
                        }
                    }
                }
                EXPECT_EQ(wrong, 0) << "scale " << scale << (turned ? " turned" : " upright") << " kernel "
                                    << static_cast<int>(kernel);
            }
        }
    }
}

TEST(ScreenScaler, TurnedPictureHasTheScreensLeftEdgeAtTheTopAndItsTopEdgeOnTheRight) {
    SurfacePtr screen = surface16(320, 240);
    SDL_FillRect(screen.get(), nullptr, 0);
    at(*screen, 0, 0) = 0x1111;      // top-left: goes to the top-right corner
    at(*screen, 0, 239) = 0x2222;    // bottom-left: top-left corner
    at(*screen, 319, 239) = 0x3333;  // bottom-right: bottom-left corner
    SurfacePtr target = surface16(480, 640);
    scaleScreen(*screen, *target, 2, true, 0, 0);
    EXPECT_EQ(at(*target, 479, 0), 0x1111);
    EXPECT_EQ(at(*target, 478, 1), 0x1111);
    EXPECT_EQ(at(*target, 0, 0), 0x2222);
    EXPECT_EQ(at(*target, 1, 1), 0x2222);
    EXPECT_EQ(at(*target, 0, 639), 0x3333);
    EXPECT_EQ(at(*target, 2, 639), 0);
}

}  // namespace

namespace {

// A 32-bit window written directly shows what SDL's conversion of the
// 16-bit picture showed: the same window, pixel for pixel, at every scale,
// upright and turned, placed off the corner.
TEST(ScreenScaler, AWideWindowShowsWhatSdlsConversionOfThePictureShows) {
    const SurfacePtr screen = patternedScreen();
    for (int scale : {1, 2, 3, 7}) {
        for (bool turned : {false, true}) {
            SCOPED_TRACE(std::to_string(scale) + (turned ? " turned" : " upright"));
            const PictureSize size = pictureSize(320, 240, scale, turned);
            SurfacePtr narrow = surface16(size.width, size.height);
            scaleScreen(*screen, *narrow, scale, turned, 0, 0, ScalerKernel::Plain);
            SurfacePtr converted(SDL_CreateRGBSurface(SDL_SWSURFACE, size.width + 8, size.height + 4, 32, 0xff0000,
                                                      0xff00, 0xff, 0),
                                 SDL_FreeSurface);
            SDL_Rect at{5, 3, 0, 0};
            SDL_BlitSurface(narrow.get(), nullptr, converted.get(), &at);
            SurfacePtr direct(SDL_CreateRGBSurface(SDL_SWSURFACE, size.width + 8, size.height + 4, 32, 0xff0000,
                                                   0xff00, 0xff, 0),
                              SDL_FreeSurface);
            scaleScreen(*screen, *direct, scale, turned, 5, 3);
            for (int y = 0; y < direct->h; ++y) {
                ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(direct->pixels) + y * direct->pitch,
                                      static_cast<uint8_t*>(converted->pixels) + y * converted->pitch,
                                      static_cast<size_t>(direct->w) * 4),
                          0)
                    << "row " << y;
            }
        }
    }
}

}  // namespace
