// The bitmaps the build draws: sizes, transparent colours and cells.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class Bitmap {
public:
    // SDL_LoadBMP returns null when the file can't be loaded, so a test should check surface
    // before it reads pixels.
    explicit Bitmap(const std::string& name)
        : surface(SDL_LoadBMP((std::string(STEPLANE_BUILD_DIR) + "/game/res/" + name).c_str())) {}
    ~Bitmap() {
        if (surface) SDL_FreeSurface(surface);
    }
    Rgb at(int x, int y) const {
        // Rows are stepped by pitch, since SDL may pad them. The 3 bytes per pixel hold for 24-bit
        // bitmaps only, stored blue first, hence the reversed order below. Coordinates are not
        // checked, so callers stay inside the bitmap.
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
        return {p[2], p[1], p[0]};
    }
    // Pixels of the rectangle that are not the key colour.
    int drawn(int x, int y, int w, int h, Rgb key) const {
        int count = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) count += at(i, j) == key ? 0 : 1;
        }
        return count;
    }
    SDL_Surface* surface;
};

// The key colours the tests count against: green for the sprite sheets and the bar, black for the
// font, red for the difficulty strip.
const Rgb Green{0, 255, 0}, Black{0, 0, 0}, Red{255, 0, 0};

TEST(Art, EveryBitmapHasItsSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (Case c : {Case{"left.bmp", 256, 256}, Case{"right.bmp", 256, 256}, Case{"up.bmp", 256, 256},
                   Case{"down.bmp", 256, 256}, Case{"pad.bmp", 256, 256}, Case{"hold2.bmp", 512, 256},
                   Case{"holdend2.bmp", 256, 256}, Case{"holdstart2.bmp", 256, 256},
                   Case{"roll2.bmp", 512, 256}, Case{"rollend2.bmp", 256, 256}, Case{"mine.bmp", 256, 256},
                   Case{"mineflash.bmp", 256, 64}, Case{"judgenote.bmp", 182, 104}, Case{"l1.bmp", 320, 112}, Case{"difficulty.bmp", 122, 144},
                   Case{"feet.bmp", 140, 17}, Case{"menusong.bmp", 320, 240}, Case{"menumix.bmp", 320, 240}, Case{"loading.bmp", 320, 240},
                   Case{"bar.bmp", 24, 240}, Case{"barlife.bmp", 24, 240}}) {
        Bitmap bitmap(c.name);
        // Stops the test at a bitmap that did not load, before the lines below read through a null
        // surface.
        ASSERT_NE(bitmap.surface, nullptr) << c.name;
        EXPECT_EQ(bitmap.surface->w, c.width) << c.name;
        EXPECT_EQ(bitmap.surface->h, c.height) << c.name;
        // The pixel reader in Bitmap relies on this depth.
        EXPECT_EQ(bitmap.surface->format->BitsPerPixel, 24) << c.name;
    }
}

TEST(Art, SpriteCellsHoldArtAndTransparency) {
    struct Sheet {
        const char* name;
        int cellWidth, cellHeight;
    };
    for (Sheet s : {Sheet{"left.bmp", 64, 64}, Sheet{"right.bmp", 64, 64}, Sheet{"up.bmp", 64, 64},
                    Sheet{"down.bmp", 64, 64}, Sheet{"pad.bmp", 64, 64}, Sheet{"hold2.bmp", 128, 64},
                    Sheet{"holdend2.bmp", 64, 64}, Sheet{"holdstart2.bmp", 64, 64}, Sheet{"roll2.bmp", 128, 64},
                    Sheet{"rollend2.bmp", 64, 64}, Sheet{"mine.bmp", 64, 64}, Sheet{"mineflash.bmp", 64, 64}}) {
        Bitmap sheet(s.name);
        ASSERT_NE(sheet.surface, nullptr);
        for (int y = 0; y < sheet.surface->h; y += s.cellHeight) {
            // Visits whole cells: a 512 by 256 sheet of 128 by 64 cells has 16, and mineflash.bmp
            // has 4 in one row.
            for (int x = 0; x < sheet.surface->w; x += s.cellWidth) {
                const int drawn = sheet.drawn(x, y, s.cellWidth, s.cellHeight, Green);
                // A 64 by 64 cell has 4096 pixels, so it needs at least 410 drawn ones, and by the
                // next check at least one in the key colour. An empty cell and a completely filled
                // one both fail.
                EXPECT_GT(drawn, s.cellWidth * s.cellHeight / 10) << s.name << " cell " << x << "," << y;
                EXPECT_LT(drawn, s.cellWidth * s.cellHeight) << s.name << " cell " << x << "," << y;
            }
        }
    }
}

TEST(Art, ArrowSheetsAreTheLeftSheetTurned) {
    Bitmap left("left.bmp"), right("right.bmp"), down("down.bmp"), up("up.bmp");
    // Steps of 7 and 5 sample 37 rows by 52 columns, spread over all the cells without comparing
    // every pixel.
    for (int y = 0; y < 256; y += 7) {
        for (int x = 0; x < 256; x += 5) {
            // The sheet is turned as a whole, so cells change places too. The left sheet's top
            // left corner lands at the bottom right of the right sheet, at the bottom left of the
            // down sheet (a quarter turn counterclockwise) and at the top right of the up sheet (a
            // quarter turn clockwise).
            EXPECT_EQ(right.at(255 - x, 255 - y), left.at(x, y));
            EXPECT_EQ(down.at(y, 255 - x), left.at(x, y));
            EXPECT_EQ(up.at(255 - y, x), left.at(x, y));
        }
    }
    // The left arrow points toward the bottom of the unrotated screen.
    EXPECT_EQ(left.drawn(0, 0, 64, 16, Green) < left.drawn(0, 32, 64, 16, Green), true);
}

TEST(Art, JudgementWordsFontStripAndFeet) {
    // Seven words of 26 pixels fill the width of 182 exactly.
    Bitmap words("judgenote.bmp");
    // Marvelous to Missed, then Mine.
    for (int k = 0; k < 7; ++k) EXPECT_GT(words.drawn(26 * k, 0, 26, 104, Green), 100) << "word " << k;
    Bitmap font("l1.bmp");
    for (int i = 0; i < 256; ++i) {
        // Glyphs lie 40 to a row in 8 pixel cells: character 65 is in column 25 of row 1, at x 200
        // and y 8.
        const int x = 8 * (i % 40), y = 8 * (i / 40);
        const int normal = font.drawn(x, y, 8, 8, Black);
        // Control characters must stay blank. The space and the characters from 127 up are not
        // checked.
        if (i < 32) {
            EXPECT_EQ(normal, 0) << "control " << i;
        }
        if (i > 32 && i < 127) {
            EXPECT_GT(normal, 0) << "glyph " << i;
        }
        if (i > 32 && i < 127) {
            // The 256 glyphs take 7 rows, or 56 pixels, so the highlighted set starts 56 lower and
            // fills the sheet's height of 112. Its corner pixel must not be black, the colour that
            // counts as transparent.
            EXPECT_NE(font.at(x, y + 56) == Black, true);  // highlighted cell
        }
    }
    Bitmap strip("difficulty.bmp");
    // The strip has six rows of 24 pixels, and row 0 stays empty.
    EXPECT_EQ(strip.drawn(0, 0, 122, 24, Red), 0);
    // BASIC to SMANIAC, then BEGINNER, all inside the strip's width.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_GT(strip.drawn(0, 24 * k, 122, 24, Red), 50) << k;
        // Nothing may touch the outermost columns, 0 and 121, where a word too wide for the strip
        // would show.
        EXPECT_EQ(strip.drawn(0, 24 * k, 1, 24, Red) + strip.drawn(121, 24 * k, 1, 24, Red), 0) << k;
    }
    Bitmap feet("feet.bmp");
    // Compares neighbouring 10 pixel cells in pairs, near their middle: for d = 1 the pixels at x
    // 25 and 35, for d = 6 those at 125 and 135, still inside the width of 140.
    for (int d = 1; d <= 6; ++d) EXPECT_FALSE(feet.at(10 * 2 * d + 5, 6) == feet.at(10 * (2 * d + 1) + 5, 6));
    Bitmap bar("bar.bmp");
    EXPECT_EQ(bar.at(12, 120), Green);  // the fill shows through the bar
    // The left edge must be drawn, so the bar is not just an empty sheet of key colour.
    EXPECT_FALSE(bar.at(0, 120) == Green);
}

}  // namespace
