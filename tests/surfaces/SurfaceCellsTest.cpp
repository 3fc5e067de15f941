#include "framework/SceneObject.h"
#include "surfaces/KivSurface.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "support/SceneHelpers.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t Key[3] = {0, 255, 0};

// A 64 x 48 keyed sheet of stripes and blocks, a quarter of it key colour.
KivSurface* patternedSheet() {
    auto* sheet = new KivSurface;
    sheet->createFilled(64, 48, 0, 0, 0);
    SDL_Surface* s = sheet->surface;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const bool transparent = (x + 2 * y) % 7 < 2 || (x / 5 + y / 3) % 4 == 0;
            row[x] = static_cast<uint16_t>(transparent ? SDL_MapRGB(s->format, Key[0], Key[1], Key[2])
                                                       : SDL_MapRGB(s->format, 40 * (x % 6), 7 * y, 200));
        }
    }
    SDL_UnlockSurface(s);
    sheet->setColorKey(Key[0], Key[1], Key[2]);
    return sheet;
}

// The whole screen after painting a background and then blitting.
std::vector<uint16_t> screenAfter(const std::function<void()>& blit) {
    SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 90, 20, 60));
    blit();
    std::vector<uint16_t> pixels;
    SDL_LockSurface(Screen);
    for (int y = 0; y < Screen->h; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(Screen->pixels) + y * Screen->pitch);
        pixels.insert(pixels.end(), row, row + Screen->w);
    }
    SDL_UnlockSurface(Screen);
    return pixels;
}

TEST(SurfaceCells, BlitsThroughCellsDrawWhatTheWholeSheetDraws) {
    SimulatedDevices machine;
    std::unique_ptr<KivSurface> sheet(patternedSheet());
    for (int y = 0; y < 48; y += 16) {
        for (int x = 0; x < 64; x += 16) sheet->addCell(x, y, 16, 16);
    }
    ASSERT_EQ(sheet->cellCount(), 12u);
    const struct {
        SDL_Rect source;
        int x, y;
    } cases[] = {
        {{16, 16, 16, 16}, 100, 100},  // a whole cell
        {{20, 19, 9, 11}, 100, 100},   // part of a cell, as a trimmed frame
        {{8, 8, 24, 24}, 100, 100},    // across four cells: from the sheet
        {{48, 32, 16, 16}, -7, -3},    // a cell clipped by the screen's corner
        {{32, 0, 16, 16}, 310, 232},   // and by the opposite corner
        {{56, 40, 16, 16}, 50, 50},    // over the sheet's edge
        {{0, 0, 64, 48}, 150, 20},     // the whole sheet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.x) + "," + std::to_string(c.source.y) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        const std::vector<uint16_t> through = screenAfter([&] { sheet->blit(c.source, Screen, c.x, c.y); });
        const std::vector<uint16_t> whole = screenAfter([&] {
            SDL_Rect source = c.source;
            SDL_Rect at{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
            SDL_BlitSurface(sheet->surface, &source, Screen, &at);
        });
        EXPECT_TRUE(through == whole);
    }
}

TEST(SurfaceCells, OnlyKeyedAreasInsideTheSheetBecomeCellsOnce) {
    SimulatedDevices machine;
    std::unique_ptr<KivSurface> sheet(patternedSheet());
    SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 255, 0, 255));
    sheet->addCell(16, 0, 16, 16);  // its top-left pixel is not transparent
    EXPECT_EQ(screenPixel(0, 0), screenColour(255, 0, 255));  // encoding it left the screen alone
    sheet->addCell(16, 0, 16, 16);  // the same area again
    sheet->addCell(56, 0, 16, 16);  // over the edge
    sheet->addCell(-1, 0, 8, 8);
    sheet->addCell(0, 0, 0, 8);
    EXPECT_EQ(sheet->cellCount(), 1u);
    sheet->setColorKey(0, 0, 0);  // cut with the old key: dropped
    EXPECT_EQ(sheet->cellCount(), 0u);
    sheet->addCell(0, 0, 16, 16);
    EXPECT_EQ(sheet->cellCount(), 1u);
    sheet->createFilled(8, 8, 1, 2, 3);  // a new picture, unkeyed
    EXPECT_EQ(sheet->cellCount(), 0u);
    sheet->addCell(0, 0, 8, 8);
    EXPECT_EQ(sheet->cellCount(), 0u);
}

TEST(SurfaceCells, AddingAFrameCutsItsCell) {
    SimulatedDevices machine;
    std::unique_ptr<KivSurface> sheet(patternedSheet());
    SceneObject object;
    object.addFrame(Frame{sheet.get(), 16, 0, 16, 16});
    object.addFrame(Frame{sheet.get(), 32, 0, 16, 16});
    EXPECT_EQ(sheet->cellCount(), 2u);
}

}  // namespace
