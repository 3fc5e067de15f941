/*
 * Makes picture files in memory and compares the colours that come back from them. pngBytes and
 * jpegBytes turn rows of samples into whole files, with quarter as the usual pattern. Expected
 * colours pass through as565 and loaded ones through pixelAt, so both carry the same 16-bit
 * rounding before expectColour compares them. refusedPictures spoils good files at fixed offsets,
 * so it depends on the exact chunk layout pngBytes writes.
 */
#include "PictureFixtures.h"

#include <gtest/gtest.h>
#include "common/JpegWriter.h"
#include <zlib.h>

namespace {

// Highest byte first, as PNG stores its numbers: 5000 is written as 00 00 13 88.
void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

}  // namespace

// Appends one PNG chunk: length, type, data, check sum. The length counts the data alone, while
// the check sum covers type and data together.
void chunk(std::string& out, const std::string& type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

// samples holds the rows packed without padding, one byte per channel or palette index. extra must
// be finished chunks, made with chunk, since it is copied in unchanged between the header and the
// image data.
std::string pngBytes(uint32_t width, uint32_t height, int colourType, const std::vector<uint8_t>& samples,
                     const std::string& extra, bool interlaced) {
    std::string header;
    put32(header, width);
    put32(header, height);
    // Bit depth, colour type, compression method, filter method and interlace method, in the order
    // the header wants them.
    header += std::string{8, static_cast<char>(colourType), 0, 0, static_cast<char>(interlaced ? 1 : 0)};
    // The pixel size is worked out from the sample count: 8 x 4 in RGB has 96 samples, so 24 a row
    // and 3 a pixel. The guards avoid dividing by zero for an empty side.
    const size_t rowBytes = samples.size() / (height ? height : 1);
    const size_t pixelBytes = width ? rowBytes / width : 1;
    std::string raw;
    // Adam7's passes: first column and row, then the steps between them.
    const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const uint32_t whole[1][4] = {{0, 0, 1, 1}};
    // A plain picture is one pass from 0,0 in steps of 1, so the same loops serve both layouts.
    const auto* first = interlaced ? passes : whole;
    for (const auto* pass = first; pass != first + (interlaced ? 7 : 1); ++pass) {
        const uint32_t* p = *pass;
        // A pass without pixels adds nothing, not even filter bytes. A picture 4 wide has no
        // column 4, so it skips the second pass.
        if (p[0] >= width || p[1] >= height) continue;
        for (uint32_t y = p[1]; y < height; y += p[3]) {
            raw += '\0';  // no filter
            for (uint32_t x = p[0]; x < width; x += p[2]) {
                raw.append(reinterpret_cast<const char*>(samples.data()) + y * rowBytes + x * pixelBytes, pixelBytes);
            }
        }
    }
    // compressBound gives the worst case; compress2 then sets the real size, and the string is cut
    // to it.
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

std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour, bool subsampled,
                      bool progressive) {
    JpegLook look;
    look.quality = 95;
    look.subsampled = subsampled;
    look.progressive = progressive;
    // This calls the overload that takes ready samples and a JpegLook, not this function again.
    return jpegBytes(width, height, rgbSamples(width, height, colour), look);
}

// Takes pixels of two or four bytes, so a 24-bit surface must not be passed. The coordinates are
// not checked.
Rgb pixelAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t value = 0;
    if (surface->format->BytesPerPixel == 2) value = reinterpret_cast<const uint16_t*>(row)[x];
    else value = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// Cuts a colour to 5, 6 and 5 bits and lets SDL widen it again, as pixelAt does for a 16-bit
// surface. 85 becomes 10 in red and blue and 21 in green. The format is filled in by hand, so no
// screen is needed.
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

// Red and green on top, blue and white below. The halves round down, so an odd column or row goes
// to the right or bottom.
Rgb quarter(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
    return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
}


std::vector<RefusedPicture> refusedPictures() {
    const std::string png = pngBytes(8, 4, 2, rgbSamples(8, 4, [](int x, int y) { return quarter(x, y, 8, 4); }));
    const std::string jpeg = jpegBytes(32, 16, [](int x, int y) { return quarter(x, y, 32, 16); });
    std::string badCrc = png;
    // Counted from the end: 12 bytes of IEND, 4 of the data chunk's check sum, then its last 4
    // data bytes, the first of which is changed.
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the data chunk
    std::string tall = png;
    // Width and height start at byte 16, after the 8-byte signature and the header chunk's length
    // and type. The header's check sum is left as it was, so TooLarge is expected even though that
    // sum no longer matches.
    tall.replace(16, 8, std::string("\x00\x00\x13\x88\x00\x00\x00\x0a", 8));  // 5000 x 10
    std::string many = png;
    many.replace(16, 8, std::string("\x00\x00\x0f\xa0\x00\x00\x0f\xa0", 8));  // 4000 x 4000
    // A JPEG closes with a two-byte end marker, which is cut off here.
    std::string unended = jpeg.substr(0, jpeg.size() - 2);
    std::string noFrame = jpeg;
    // ff c0 marks the frame header of a baseline JPEG. The search must find it, so the source
    // picture cannot be a progressive one.
    noFrame[jpeg.find("\xff\xc0")] = '\x00';
    // The cuts follow the layout: 8 bytes keep just the signature, 20 stop after the width, and
    // dropping the last 12 removes exactly IEND. The final entry adds PictureByteCap bytes to a
    // good file, so it is over the cap whatever the PNG's own size.
    return {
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
}
