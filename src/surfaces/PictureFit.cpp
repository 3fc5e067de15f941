/*
 * Works out how large a picture may be in its box and turns a decoded surface into one of that
 * size. readerFor notes where each channel's byte lies; a layout it turns down is first converted
 * to 32-bit RGBA. The rows are then unpacked top first into one reused buffer and fed to a
 * PictureResampler, which does the scaling and makes the result.
 */
#include "PictureFit.h"

#include "PictureResampler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A source row as 0x00RRGGBB pixels, from a surface of 3 or 4 bytes a pixel
// with whole-byte channels.
struct RowReader {
    int bytes = 0;
    int red = 0, green = 0, blue = 0, alpha = -1;  // byte positions; alpha -1 when none

    void read(const SDL_Surface* picture, int y, uint32_t* row) const {
        const auto* in = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        if (alpha < 0) {
            for (int x = 0; x < picture->w; ++x, in += bytes) {
                row[x] = static_cast<uint32_t>(in[red]) << 16 | in[green] << 8 | in[blue];
            }
            return;
        }
        for (int x = 0; x < picture->w; ++x, in += bytes) {
            // 257 / 65536 takes the place of 1 / 255, and 32768 rounds: c 255 with a 128 gives
            // 8421248 >> 16 = 128, and a 255 leaves c unchanged.
            const uint32_t a = in[alpha];
            // c * a / 255, rounded, laid over black.
            const auto over = [a](uint32_t c) { return (c * a * 257 + 32768) >> 16; };
            row[x] = over(in[red]) << 16 | over(in[green]) << 8 | over(in[blue]);
        }
    }
};

// A shift of 16 in a 3-byte pixel is byte 2 on a little-endian machine and byte 3 - 1 - 2 = 0 on a
// big-endian one.
int bytePosition(int shift, int bytes) {
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : bytes - 1 - shift / 8;
}

// The reader for a picture of whole-byte channels, or false.
bool readerFor(const SDL_Surface* picture, RowReader& reader) {
    const SDL_PixelFormat& f = *picture->format;
    const int bytes = f.BytesPerPixel;
    // A loss above zero means a channel of fewer than 8 bits, and a shift not divisible by 8 one
    // that straddles bytes; read can unpack neither.
    if ((bytes != 3 && bytes != 4) || f.palette || (picture->flags & SDL_SRCCOLORKEY) || f.Rloss || f.Gloss ||
        f.Bloss || f.Rshift % 8 || f.Gshift % 8 || f.Bshift % 8) {
        return false;
    }
    // Without SDL_SRCALPHA the picture is read as opaque, whatever its alpha bytes hold.
    const bool translucent = f.Amask && (picture->flags & SDL_SRCALPHA) && f.Aloss == 0 && f.Ashift % 8 == 0;
    reader.bytes = bytes;
    reader.red = bytePosition(f.Rshift, bytes);
    reader.green = bytePosition(f.Gshift, bytes);
    reader.blue = bytePosition(f.Bshift, bytes);
    reader.alpha = translucent ? bytePosition(f.Ashift, bytes) : -1;
    return true;
}

// Any other picture (a palette, 16 bits, a colour key) as 32-bit RGBA; its
// keyed pixels stay transparent, as the new surface starts.
SDL_Surface* asRgba(SDL_Surface* picture) {
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, 0x00ff0000, 0x0000ff00,
                                             0x000000ff, 0xff000000);
    if (!rgba) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurface(picture, rgba->format, SDL_SWSURFACE | SDL_SRCALPHA);
    SDL_FreeSurface(rgba);
    return converted;
}

}  // namespace

PictureSize fitPicture(int width, int height, int boxWidth, int boxHeight) {
    boxWidth = std::max(boxWidth, 1);
    boxHeight = std::max(boxHeight, 1);
    if (width <= 0 || height <= 0) return {boxWidth, boxHeight};
    PictureSize size;
    // The two aspects compared by cross-multiplying, to tell which side fills the box. 300 x 100
    // in 200 x 80 gives 24000 > 20000, so the width is 200 and the height (40000 + 300) / 600 =
    // 67.
    if (static_cast<int64_t>(width) * boxHeight <= static_cast<int64_t>(height) * boxWidth) {
        size.height = boxHeight;
        size.width = static_cast<int>((2 * static_cast<int64_t>(width) * boxHeight + height) / (2 * height));
    } else {
        size.width = boxWidth;
        size.height = static_cast<int>((2 * static_cast<int64_t>(height) * boxWidth + width) / (2 * width));
    }
    // A thin picture can round to nothing: 1000 x 1 in 100 x 100 gets a height of 1200 / 2000 = 0,
    // raised to 1.
    size.width = std::clamp(size.width, 1, boxWidth);
    size.height = std::clamp(size.height, 1, boxHeight);
    return size;
}

SDL_Surface* resamplePicture(SDL_Surface* picture, PictureSize size, const SDL_PixelFormat* format) {
    if (!picture || size.width <= 0 || size.height <= 0) return nullptr;
    RowReader reader;
    SDL_Surface* owned = nullptr;
    if (!readerFor(picture, reader)) {
        owned = asRgba(picture);
        if (!owned || !readerFor(owned, reader)) {
            if (owned) SDL_FreeSurface(owned);
            return nullptr;
        }
    }
    SDL_Surface* source = owned ? owned : picture;
    PictureResampler resampler(source->w, source->h, size, format);
    std::vector<uint32_t> row(source->w);
    SDL_LockSurface(source);
    for (int y = 0; y < source->h; ++y) {
        reader.read(source, y, row.data());
        resampler.addRow(row.data());
    }
    SDL_UnlockSurface(source);
    // The resampler keeps sums of its own, not pointers into the source, so the copy can go before
    // finish.
    if (owned) SDL_FreeSurface(owned);
    return resampler.finish();
}
