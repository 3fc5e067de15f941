// A picture loaded a slice at a time: the same pixels and the same refusals
// as the whole load, a large JPEG decoded shrunk, and a load dropped
// halfway leaving nothing behind.
#include "PictureFixtures.h"
#include "surfaces/PictureFile.h"
#include "surfaces/PictureLoad.h"
#include "platform/Platform.h"
#include "support/TestFiles.h"

#include <SDL/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs a load to its end; the number of slices it took.
int finish(PictureLoad& load) {
    int slices = 1;
    while (load.step()) ++slices;
    return slices;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->BitsPerPixel != b->format->BitsPerPixel) return false;
    const size_t rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

// A picture with some texture, so that any misplaced row or weight shows.
Rgb texture(int x, int y) { return {(x * 37 + y * 11) & 0xff, (x * x + y * 5) & 0xff, (y * 29 ^ x * 3) & 0xff}; }

class PictureLoadTest : public testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(PictureLoadTest, SlicesMakeTheSamePixelsAsTheWholeLoad) {
    std::string extra;
    chunk(extra, "PLTE", std::string("\x10\x20\xf0\xff\xff\xff\x80\x40\x00", 9));
    chunk(extra, "tRNS", std::string("\xff\x00\x80", 3));
    std::vector<uint8_t> indices;
    for (int i = 0; i < 24 * 10; ++i) indices.push_back(static_cast<uint8_t>(i * 7 % 3));
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 20 * 9; ++i) rgba.insert(rgba.end(), {uint8_t(i * 3), uint8_t(i * 5), uint8_t(i), uint8_t(i * 11)});
    struct Case {
        const char* what;
        std::string bytes;
        int boxWidth, boxHeight, rows;
    } cases[] = {
        {"png at its own size", pngBytes(40, 12, 2, rgbSamples(40, 12, texture)), 40, 12, 12},
        {"png shrunk", pngBytes(41, 13, 2, rgbSamples(41, 13, texture)), 16, 16, 13},
        {"png enlarged", pngBytes(9, 5, 2, rgbSamples(9, 5, texture)), 40, 40, 5},
        {"png palette, translucent", pngBytes(24, 10, 3, indices, extra), 17, 8, 10},
        {"png rgba", pngBytes(20, 9, 6, rgba), 20, 9, 9},
        {"png interlaced", pngBytes(37, 19, 2, rgbSamples(37, 19, texture), "", true), 30, 30, 19},
        {"jpeg", jpegBytes(48, 24, texture), 40, 40, 24},
        {"jpeg subsampled", jpegBytes(50, 30, texture, true), 40, 30, 30},
        {"jpeg progressive", jpegBytes(50, 30, texture, true, true), 50, 30, 30},
    };
    for (const Case& c : cases) {
        writeFile("picture", c.bytes);
        KivSurface whole;
        ASSERT_EQ(loadFittedPicture("picture", c.boxWidth, c.boxHeight, whole), PictureProblem::None) << c.what;
        // A row a slice, and the game's own slices.
        for (const int slicePixels : {1, PictureSlicePixels}) {
            PictureLoad load("picture", c.boxWidth, c.boxHeight, slicePixels);
            const int slices = finish(load);
            KivSurface sliced;
            ASSERT_TRUE(load.takePicture(sliced)) << c.what;
            EXPECT_EQ(load.problem(), PictureProblem::None) << c.what;
            EXPECT_TRUE(samePixels(whole.surface, sliced.surface)) << c.what << ", slices of " << slicePixels;
            // A row a slice at most.
            if (slicePixels == 1) {
                EXPECT_GT(slices, c.rows) << c.what;
            }
        }
    }
}

TEST_F(PictureLoadTest, AJpegFarLargerThanTheBoxIsDecodedShrunk) {
    const auto colour = [](int x, int y) { return quarter(x, y, 400, 160); };
    writeFile("big.jpg", jpegBytes(400, 160, colour, true));
    PictureLoad load("big.jpg", 96, 40);  // a quarter of the size is 100 x 40
    const int slices = finish(load);
    KivSurface sliced;
    ASSERT_TRUE(load.takePicture(sliced));
    ASSERT_EQ(sliced.surface->w, 96);
    ASSERT_EQ(sliced.surface->h, 38);
    // Decoding a quarter of the rows in slices of the same pixels takes
    // fewer slices than the picture has rows.
    EXPECT_LT(slices, 160 * 400 / PictureSlicePixels);
    KivSurface whole;
    ASSERT_EQ(loadFittedPicture("big.jpg", 96, 40, whole), PictureProblem::None);
    // Away from the quarters' edges both are the quarters' colours.
    for (const auto& [x, y] : {std::pair{10, 8}, {80, 6}, {12, 30}, {85, 31}}) {
        const std::string where = "at " + std::to_string(x) + "," + std::to_string(y);
        expectColour(as565(quarter(x, y, 96, 38)), pixelAt(sliced.surface, x, y), 12, where);
        expectColour(pixelAt(whole.surface, x, y), pixelAt(sliced.surface, x, y), 12, where);
    }
}

TEST_F(PictureLoadTest, EveryRefusedFileIsRefusedSlicedToo) {
    for (const RefusedPicture& c : refusedPictures()) {
        writeFile("picture", c.bytes);
        for (const int slicePixels : {1, PictureSlicePixels}) {
            PictureLoad load("picture", 64, 64, slicePixels);
            finish(load);
            EXPECT_EQ(load.problem(), c.problem) << c.what;
            KivSurface picture;
            EXPECT_FALSE(load.takePicture(picture)) << c.what;
            EXPECT_EQ(picture.surface, nullptr) << c.what;
        }
    }
    PictureLoad missing("nowhere.png", 64, 64);
    finish(missing);
    EXPECT_EQ(missing.problem(), PictureProblem::Missing);
    ASSERT_EQ(mkfifo("fifo.png", 0600), 0);
    PictureLoad fifo("fifo.png", 64, 64);
    finish(fifo);
    EXPECT_EQ(fifo.problem(), PictureProblem::NotAPicture);
}

TEST_F(PictureLoadTest, ALoadDroppedHalfwayLeavesNothingBehind) {
    // Under the address sanitizer a leak of the decoders' state fails the run.
    const std::string pictures[] = {
        pngBytes(64, 40, 2, rgbSamples(64, 40, texture)),
        pngBytes(64, 40, 2, rgbSamples(64, 40, texture), "", true),
        jpegBytes(64, 40, texture, true),
        jpegBytes(64, 40, texture, true, true),
    };
    for (const std::string& bytes : pictures) {
        writeFile("picture", bytes);
        for (int steps = 0; steps < 8; ++steps) {
            PictureLoad load("picture", 32, 20, 64);
            for (int i = 0; i < steps; ++i) ASSERT_TRUE(load.step()) << steps;
            KivSurface picture;
            EXPECT_FALSE(load.takePicture(picture));
        }
    }
}

}  // namespace
