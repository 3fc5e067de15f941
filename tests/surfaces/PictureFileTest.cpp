// Pictures read from PNG, JPEG and BMP files made here, scaled to fit a box
// in the screen's format, and the files refused with the reason shown.
#include "PictureFixtures.h"
#include "surfaces/PictureFile.h"
#include "surfaces/PictureFit.h"
#include "platform/Platform.h"
#include "support/TestFiles.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The scratch folder and the picture are new for each test, but one test may load several times
// into the same picture.
class PictureFileTest : public testing::Test {
protected:
    ScratchFolder folder;
    KivSurface picture;

    // The file name has no extension, so the kind of picture has to be told from the bytes. Tests
    // that compare the problem line rely on this name too.
    PictureProblem load(const std::string& bytes, int boxWidth, int boxHeight, std::string* line = nullptr) {
        writeFile("picture", bytes);
        return loadFittedPicture("picture", boxWidth, boxHeight, picture, line);
    }
    // Checks that the picture has exactly this size and shows the four-colour pattern of quarter
    // at that size. The size is asserted before the loop because pixelAt does not check its
    // coordinates. A failed ASSERT leaves this helper, not the test that called it.
    void expectQuarters(int width, int height, int tolerance) {
        ASSERT_NE(picture.surface, nullptr);
        ASSERT_EQ(picture.surface->w, width);
        ASSERT_EQ(picture.surface->h, height);
        EXPECT_EQ(picture.surface->format->BitsPerPixel, Screen->format->BitsPerPixel);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                expectColour(as565(quarter(x, y, width, height)), pixelAt(picture.surface, x, y), tolerance,
                             "at " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
};

// The smaller of the two scales wins and the other side is rounded to the nearest pixel. For 418 x
// 164 in 256 x 80, the height allows 80 x 418 / 164 = 203.9, so 204 wide; in 256 x 100 it is
// 254.9, so 255. A side that would round to nothing, such as 1 x 256 / 4000, is raised to 1.
TEST(PictureFitTest, FitsTheBoxKeepingTheAspect) {
    struct Case {
        int width, height, boxWidth, boxHeight, fitWidth, fitHeight;
    } cases[] = {
        {256, 80, 256, 80, 256, 80},    // the usual banner, as it is
        {418, 164, 256, 80, 204, 80},   // wider banners: the height decides
        {418, 164, 256, 100, 255, 100},
        {128, 40, 256, 80, 256, 80},    // enlarged
        {100, 100, 256, 80, 80, 80},
        {4000, 1, 256, 80, 256, 1},     // never less than a pixel
        {1, 4000, 256, 80, 1, 80},
        {256, 80, 0, -3, 1, 1},         // a box of no pixels counts as one
    };
    for (const Case& c : cases) {
        const PictureSize size = fitPicture(c.width, c.height, c.boxWidth, c.boxHeight);
        EXPECT_EQ(size.width, c.fitWidth) << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
        EXPECT_EQ(size.height, c.fitHeight) << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
    }
}

// The tolerance is 0 at every size. Halving 8 x 4 to 4 x 2 averages blocks of 2 x 2 that each lie
// within one quarter, so the colours stay exact. Enlarging must repeat pixels, as blending across
// a quarter's edge would fail here.
TEST_F(PictureFileTest, PngKeepsItsPixelsAtItsOwnSizeAndScalesToTheBox) {
    const auto colour = [](int w, int h) { return [w, h](int x, int y) { return quarter(x, y, w, h); }; };
    const std::string png = pngBytes(8, 4, 2, rgbSamples(8, 4, colour(8, 4)));
    ASSERT_EQ(load(png, 8, 4), PictureProblem::None);
    expectQuarters(8, 4, 0);
    ASSERT_EQ(load(png, 40, 4), PictureProblem::None);  // shrunk by nothing: the height decides
    expectQuarters(8, 4, 0);
    ASSERT_EQ(load(png, 4, 4), PictureProblem::None);   // halved
    expectQuarters(4, 2, 0);
    ASSERT_EQ(load(png, 32, 32), PictureProblem::None);  // four times
    expectQuarters(32, 16, 0);
}

TEST_F(PictureFileTest, ShrinkingAveragesTheCoveredPixelsByTheirShare) {
    // Black, white, black across; into two pixels each covers one and a half.
    const std::string png = pngBytes(3, 1, 2, {0, 0, 0, 255, 255, 255, 0, 0, 0});
    // The scale is 2/3, so the height of 0.67 rounds back to 1. Picking the nearest pixel instead
    // of averaging would give pure black or white.
    ASSERT_EQ(load(png, 2, 1), PictureProblem::None);
    ASSERT_EQ(picture.surface->w, 2);
    // (1 x 0 + 0.5 x 255) / 1.5 = 85 each.
    expectColour(as565({85, 85, 85}), pixelAt(picture.surface, 0, 0), 0, "left");
    // The right pixel mirrors the left: half of the white one and the whole last black one.
    expectColour(as565({85, 85, 85}), pixelAt(picture.surface, 1, 0), 0, "right");
}

TEST_F(PictureFileTest, TranslucentAndKeyedPixelsAreLaidOverBlack) {
    // RGBA: opaque red, clear white, half-clear white.
    const std::string rgba = pngBytes(3, 1, 6, {255, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 128});
    // The clear pixel is white underneath, so a loader that ignored alpha would show it white. The
    // half-clear one comes to 255 x 128 / 255 = 128.
    ASSERT_EQ(load(rgba, 3, 1), PictureProblem::None);
    expectColour(as565({255, 0, 0}), pixelAt(picture.surface, 0, 0), 0, "opaque");
    expectColour(as565({0, 0, 0}), pixelAt(picture.surface, 1, 0), 0, "clear");
    expectColour(as565({128, 128, 128}), pixelAt(picture.surface, 2, 0), 0, "half");

    // A palette whose second entry is transparent.
    std::string extra;
    chunk(extra, "PLTE", std::string("\x10\x20\xf0\xff\xff\xff", 6));
    // The length is given because the string holds a zero byte, where a plain literal would end.
    // The entries are alpha values for palette indexes 0 and 1, and PNG wants this chunk after
    // PLTE.
    chunk(extra, "tRNS", std::string("\xff\x00", 2));
    // Colour type 3 makes each sample a palette index. pngBytes puts the extra chunks ahead of the
    // image data, where the palette has to be.
    ASSERT_EQ(load(pngBytes(2, 1, 3, {0, 1}, extra), 2, 1), PictureProblem::None);
    expectColour(as565({0x10, 0x20, 0xf0}), pixelAt(picture.surface, 0, 0), 0, "palette");
    expectColour(as565({0, 0, 0}), pixelAt(picture.surface, 1, 0), 0, "keyed");
}

TEST_F(PictureFileTest, JpegLoadsAndScalesToTheBox) {
    const std::string jpeg = jpegBytes(32, 16, [](int x, int y) { return quarter(x, y, 32, 16); });
    ASSERT_EQ(load(jpeg, 16, 16), PictureProblem::None);
    // The quarters' edges ring a little in a JPEG; their inside does not.
    ASSERT_EQ(picture.surface->w, 16);
    ASSERT_EQ(picture.surface->h, 8);
    // One point in each quarter of the 16 x 8 result, clear of the edges at x = 8 and y = 4. The
    // tolerance allows for JPEG's loss.
    for (const auto& [x, y] : {std::pair{1, 1}, {13, 2}, {2, 6}, {14, 6}}) {
        expectColour(as565(quarter(x, y, 16, 8)), pixelAt(picture.surface, x, y), 12,
                     "at " + std::to_string(x) + "," + std::to_string(y));
    }
}

// SDL writes this file itself, so the test goes round load and names the file directly.
TEST_F(PictureFileTest, BitmapLoadsThroughItsOwnCheck) {
    SDL_Surface* bitmap = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_LockSurface(bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgb c = quarter(x, y, 4, 2);
            // With these masks a 24-bit pixel lies in memory as blue, green, red on a
            // little-endian machine. Rows are stepped by pitch, as SDL may pad them.
            reinterpret_cast<uint8_t*>(bitmap->pixels)[y * bitmap->pitch + x * 3 + 0] = static_cast<uint8_t>(c.b);
            reinterpret_cast<uint8_t*>(bitmap->pixels)[y * bitmap->pitch + x * 3 + 1] = static_cast<uint8_t>(c.g);
            reinterpret_cast<uint8_t*>(bitmap->pixels)[y * bitmap->pitch + x * 3 + 2] = static_cast<uint8_t>(c.r);
        }
    }
    SDL_UnlockSurface(bitmap);
    ASSERT_EQ(SDL_SaveBMP(bitmap, "banner.bmp"), 0);
    SDL_FreeSurface(bitmap);
    ASSERT_EQ(loadFittedPicture("banner.bmp", 4, 2, picture), PictureProblem::None);
    expectQuarters(4, 2, 0);
}

// Each entry must give its own problem, leave the surface null and fill the line with the matching
// message.
TEST_F(PictureFileTest, RefusedFilesLeaveNoPictureAndSayWhy) {
    for (const RefusedPicture& c : refusedPictures()) {
        std::string line;
        EXPECT_EQ(load(c.bytes, 64, 64, &line), c.problem) << c.what;
        EXPECT_EQ(picture.surface, nullptr) << c.what;
        EXPECT_EQ(line, pictureProblemLine("picture", c.problem)) << c.what;
    }
    // The loop compares messages with pictureProblemLine itself, so these literal texts are what
    // fix the wording.
    EXPECT_EQ(pictureProblemLine("songs/a/bn.png", PictureProblem::Damaged), "file songs/a/bn.png is damaged");
    EXPECT_EQ(pictureProblemLine("songs/a/bn.png", PictureProblem::TooLarge), "file songs/a/bn.png is too large");
}

// A name that does not exist is Missing, while one that exists but is no regular file is
// NotAPicture, even when it ends in .png.
TEST_F(PictureFileTest, MissingFoldersAndFifosAreRefusedWithoutWaiting) {
    std::string line;
    EXPECT_EQ(loadFittedPicture("nowhere.png", 64, 64, picture, &line), PictureProblem::Missing);
    EXPECT_EQ(line, "file nowhere.png not found");
    makeFolder("folder.png");
    EXPECT_EQ(loadFittedPicture("folder.png", 64, 64, picture, &line), PictureProblem::NotAPicture);
    EXPECT_EQ(line, "file folder.png is not a picture");
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a loader
    // that simply opened it would hang the test.
    ASSERT_EQ(mkfifo("fifo.png", 0600), 0);
    EXPECT_EQ(loadFittedPicture("fifo.png", 64, 64, picture), PictureProblem::NotAPicture);
}

}  // namespace
