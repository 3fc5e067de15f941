// The banner shelf: the nearest banner loaded first a slice a call, only a
// few rows held through a scroll of 5 000 songs, and a refused picture a
// plain strip named once on the console.
#include "menuparts/BannerShelf.h"
#include "common/PngWriter.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr int BoxWidth = 64, BoxHeight = 20;

std::vector<uint8_t> solid(int width, int height, uint8_t red) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {red, 40, 200});
    return rgb;
}

// Runs the shelf's idle work until it has none; the calls it took.
int workOut(BannerShelf& shelf) {
    int calls = 0;
    while (shelf.work()) ++calls;
    return calls;
}

class BannerShelfTest : public testing::Test {
protected:
    ScratchFolder folder;
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(writePng("banner" + std::to_string(i) + ".png", 128, 40, solid(128, 40, uint8_t(50 * i))));
        }
        writeFile("damaged.png", "\x89PNG\r\n\x1a\n cut short");
    }
    static std::string pathOf(int row) {
        if (row % 7 == 3) return "";
        if (row % 11 == 5) return "damaged.png";
        return "banner" + std::to_string(row % 4) + ".png";
    }
};

TEST_F(BannerShelfTest, TheHighlightedRowLoadsFirstASliceACall) {
    BannerShelf shelf(BoxWidth, BoxHeight, 3);
    shelf.focus(10);
    shelf.want(9, "banner1.png");
    shelf.want(10, "banner2.png");
    shelf.want(11, "banner3.png");
    EXPECT_EQ(shelf.banner(10), nullptr);
    int calls = 0;
    while (!shelf.settled(10)) {
        ASSERT_TRUE(shelf.work());
        ++calls;
        EXPECT_FALSE(shelf.settled(9));  // not begun while the highlighted row loads
    }
    EXPECT_GT(calls, 3);  // read, header, rows in slices, the picture
    const KivSurface* banner = shelf.banner(10);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->surface->w, BoxWidth);
    EXPECT_EQ(banner->surface->h, BoxHeight);
    workOut(shelf);
    EXPECT_NE(shelf.banner(9), nullptr);
    EXPECT_NE(shelf.banner(11), nullptr);
    EXPECT_FALSE(shelf.work());
    // A row wanted again with the same picture keeps it; a new path reloads.
    shelf.want(10, "banner2.png");
    EXPECT_EQ(shelf.banner(10), banner);
    shelf.want(10, "banner0.png");
    EXPECT_EQ(shelf.banner(10), nullptr);
    EXPECT_GT(workOut(shelf), 0);
    EXPECT_NE(shelf.banner(10), nullptr);
}

TEST_F(BannerShelfTest, AScrollThroughFiveThousandSongsHoldsOnlyTheRowsNearTheHighlight) {
    BannerShelf shelf(BoxWidth, BoxHeight);
    std::string console = capturedOutput([&] {
        for (int row = 0; row < 5000; ++row) {
            shelf.focus(row);
            for (int near = row - 2; near <= row + 2; ++near) {
                if (near >= 0 && near < 5000) shelf.want(near, pathOf(near));
            }
            // A few idle calls a step, as a held direction leaves them.
            for (int call = 0; call < 3; ++call) shelf.work();
            ASSERT_LE(shelf.held(), BannerShelfRows) << row;
        }
        workOut(shelf);
    });
    for (int row = 4998; row < 5000; ++row) {
        EXPECT_TRUE(shelf.settled(row)) << row;
        EXPECT_EQ(shelf.banner(row) != nullptr, !pathOf(row).empty() && pathOf(row) != "damaged.png") << row;
    }
    EXPECT_FALSE(shelf.settled(4000));  // long dropped
    EXPECT_EQ(shelf.banner(4000), nullptr);
    // The damaged picture, met many times, is named once.
    EXPECT_EQ(console, "file damaged.png is damaged\n");
}

TEST_F(BannerShelfTest, AFullShelfDropsTheRowFarthestFromTheHighlight) {
    BannerShelf shelf(BoxWidth, BoxHeight, 3);
    shelf.focus(5);
    for (int row : {4, 5, 6}) shelf.want(row, "banner1.png");
    workOut(shelf);
    shelf.want(9, "banner2.png");  // farther than every row held: not taken
    EXPECT_FALSE(shelf.settled(9));
    EXPECT_EQ(shelf.held(), 3u);
    shelf.focus(6);
    shelf.want(7, "banner2.png");  // takes row 4's place
    EXPECT_EQ(shelf.held(), 3u);
    EXPECT_EQ(shelf.banner(4), nullptr);
    EXPECT_NE(shelf.banner(5), nullptr);
    // A load dropped halfway by a move frees what it took (the sanitizer's
    // leak check sees it).
    shelf.work();
    shelf.work();
    shelf.focus(100);
    for (int row : {99, 100, 101}) shelf.want(row, "banner3.png");
    EXPECT_EQ(shelf.held(), 3u);
    EXPECT_EQ(shelf.banner(7), nullptr);
    // No banner and an empty path: settled at once, a plain strip.
    shelf.want(100, "");
    EXPECT_TRUE(shelf.settled(100));
    EXPECT_EQ(shelf.banner(100), nullptr);
}

}  // namespace
