// Pictures read from PNG, JPEG and BMP files made here, scaled to fit a box
// in the screen's format, and the files refused with the reason shown.
#include "surfaces/PictureFile.h"
#include "surfaces/PictureFit.h"
#include "platform/Platform.h"
#include "support/TestFiles.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

struct Rgb {
    int r, g, b;
};

void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void chunk(std::string& out, const std::string& type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

// A PNG of 8-bit samples: colour type 2 (RGB), 3 (palette) or 6 (RGBA);
// samples holds each row's bytes, rows from the top. extra chunks
// (PLTE, tRNS) go before the data.
std::string pngBytes(uint32_t width, uint32_t height, int colourType, const std::vector<uint8_t>& samples,
                     const std::string& extra = "") {
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string{8, static_cast<char>(colourType), 0, 0, 0};
    const size_t rowBytes = samples.size() / (height ? height : 1);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(samples.data()) + y * rowBytes, rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    png += extra;
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

std::vector<uint8_t> rgbSamples(int width, int height, const std::function<Rgb(int, int)>& colour) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            samples.insert(samples.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
    }
    return samples;
}

// A JPEG by libjpeg's compressor: no chroma subsampling, quality 95.
std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    const std::vector<uint8_t> samples = rgbSamples(width, height, colour);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}

Rgb pixelAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t value = 0;
    if (surface->format->BytesPerPixel == 2) value = reinterpret_cast<const uint16_t*>(row)[x];
    else value = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// The colour as the 5-6-5 screen keeps it, read back as SDL reads it.
Rgb as565(Rgb c) {
    uint8_t r, g, b;
    SDL_PixelFormat format{};
    format.BitsPerPixel = 16;
    format.BytesPerPixel = 2;
    format.Rloss = 3, format.Gloss = 2, format.Bloss = 3, format.Aloss = 8;
    format.Rshift = 11, format.Gshift = 5, format.Bshift = 0;
    format.Rmask = 0xf800, format.Gmask = 0x07e0, format.Bmask = 0x001f;
    SDL_GetRGB(static_cast<uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3), &format, &r, &g, &b);
    return {r, g, b};
}

void expectColour(Rgb expected, Rgb got, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, expected.r, tolerance) << where;
    EXPECT_NEAR(got.g, expected.g, tolerance) << where;
    EXPECT_NEAR(got.b, expected.b, tolerance) << where;
}

// Four quarters: red, green / blue, white.
Rgb quarter(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
    return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
}

class PictureFileTest : public testing::Test {
protected:
    ScratchFolder folder;
    KivSurface picture;

    PictureProblem load(const std::string& bytes, int boxWidth, int boxHeight, std::string* line = nullptr) {
        writeFile("picture", bytes);
        return loadFittedPicture("picture", boxWidth, boxHeight, picture, line);
    }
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
    ASSERT_EQ(load(png, 2, 1), PictureProblem::None);
    ASSERT_EQ(picture.surface->w, 2);
    // (1 x 0 + 0.5 x 255) / 1.5 = 85 each.
    expectColour(as565({85, 85, 85}), pixelAt(picture.surface, 0, 0), 0, "left");
    expectColour(as565({85, 85, 85}), pixelAt(picture.surface, 1, 0), 0, "right");
}

TEST_F(PictureFileTest, TranslucentAndKeyedPixelsAreLaidOverBlack) {
    // RGBA: opaque red, clear white, half-clear white.
    const std::string rgba = pngBytes(3, 1, 6, {255, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 128});
    ASSERT_EQ(load(rgba, 3, 1), PictureProblem::None);
    expectColour(as565({255, 0, 0}), pixelAt(picture.surface, 0, 0), 0, "opaque");
    expectColour(as565({0, 0, 0}), pixelAt(picture.surface, 1, 0), 0, "clear");
    expectColour(as565({128, 128, 128}), pixelAt(picture.surface, 2, 0), 0, "half");

    // A palette whose second entry is transparent.
    std::string extra;
    chunk(extra, "PLTE", std::string("\x10\x20\xf0\xff\xff\xff", 6));
    chunk(extra, "tRNS", std::string("\xff\x00", 2));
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
    for (const auto& [x, y] : {std::pair{1, 1}, {13, 2}, {2, 6}, {14, 6}}) {
        expectColour(as565(quarter(x, y, 16, 8)), pixelAt(picture.surface, x, y), 12,
                     "at " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_F(PictureFileTest, BitmapLoadsThroughItsOwnCheck) {
    SDL_Surface* bitmap = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_LockSurface(bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgb c = quarter(x, y, 4, 2);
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

TEST_F(PictureFileTest, RefusedFilesLeaveNoPictureAndSayWhy) {
    const std::string png = pngBytes(8, 4, 2, rgbSamples(8, 4, [](int x, int y) { return quarter(x, y, 8, 4); }));
    const std::string jpeg = jpegBytes(32, 16, [](int x, int y) { return quarter(x, y, 32, 16); });
    std::string badCrc = png;
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the data chunk
    std::string tall = png;
    tall.replace(16, 8, std::string("\x00\x00\x13\x88\x00\x00\x00\x0a", 8));  // 5000 x 10
    std::string many = png;
    many.replace(16, 8, std::string("\x00\x00\x0f\xa0\x00\x00\x0f\xa0", 8));  // 4000 x 4000
    std::string unended = jpeg.substr(0, jpeg.size() - 2);
    std::string noFrame = jpeg;
    noFrame[jpeg.find("\xff\xc0")] = '\x00';
    struct Case {
        const char* what;
        std::string bytes;
        PictureProblem problem;
    } cases[] = {
        {"empty", "", PictureProblem::NotAPicture},
        {"text", "#TITLE:not a picture;\n", PictureProblem::NotAPicture},
        {"png signature only", png.substr(0, 8), PictureProblem::Damaged},
        {"png cut in its header", png.substr(0, 20), PictureProblem::Damaged},
        {"png cut in its data", png.substr(0, png.size() - 20), PictureProblem::Damaged},
        {"png without its end", png.substr(0, png.size() - 12), PictureProblem::Damaged},
        {"png with a bad check sum", badCrc, PictureProblem::Damaged},
        {"png a side too long", tall, PictureProblem::TooLarge},
        {"png too many pixels", many, PictureProblem::TooLarge},
        {"jpeg cut in its header", jpeg.substr(0, 40), PictureProblem::Damaged},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2), PictureProblem::Damaged},
        {"jpeg without its end", unended, PictureProblem::Damaged},
        {"jpeg without a frame", noFrame, PictureProblem::Damaged},
        {"bitmap header only", "BM" + std::string(30, '\0'), PictureProblem::Damaged},
        {"over the byte cap", png + std::string(PictureByteCap, '\0'), PictureProblem::TooLarge},
    };
    for (const Case& c : cases) {
        std::string line;
        EXPECT_EQ(load(c.bytes, 64, 64, &line), c.problem) << c.what;
        EXPECT_EQ(picture.surface, nullptr) << c.what;
        EXPECT_EQ(line, pictureProblemLine("picture", c.problem)) << c.what;
    }
    EXPECT_EQ(pictureProblemLine("songs/a/bn.png", PictureProblem::Damaged), "file songs/a/bn.png is damaged");
    EXPECT_EQ(pictureProblemLine("songs/a/bn.png", PictureProblem::TooLarge), "file songs/a/bn.png is too large");
}

TEST_F(PictureFileTest, MissingFoldersAndFifosAreRefusedWithoutWaiting) {
    std::string line;
    EXPECT_EQ(loadFittedPicture("nowhere.png", 64, 64, picture, &line), PictureProblem::Missing);
    EXPECT_EQ(line, "file nowhere.png not found");
    makeFolder("folder.png");
    EXPECT_EQ(loadFittedPicture("folder.png", 64, 64, picture, &line), PictureProblem::NotAPicture);
    EXPECT_EQ(line, "file folder.png is not a picture");
    ASSERT_EQ(mkfifo("fifo.png", 0600), 0);
    EXPECT_EQ(loadFittedPicture("fifo.png", 64, 64, picture), PictureProblem::NotAPicture);
}

}  // namespace
