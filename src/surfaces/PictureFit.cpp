#include "PictureFit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The source pixels one output pixel covers along one axis, with weights
// in 256ths that add up to 256 exactly.
struct Taps {
    std::vector<int> first;       // per output pixel, the first source pixel
    std::vector<int> count;       // how many follow from it
    std::vector<int> start;       // where its weights begin in weight
    std::vector<uint32_t> weight;
};

// On a line of in x out units each source pixel is out units long and each
// output pixel in units long; a weight is the overlap's share, rounded by
// running total so that no weight is lost or counted twice.
Taps tapsFor(int in, int out) {
    Taps taps;
    taps.first.resize(out);
    taps.count.resize(out);
    taps.start.resize(out);
    for (int o = 0; o < out; ++o) {
        const int64_t from = static_cast<int64_t>(o) * in, to = from + in;
        const int firstPixel = static_cast<int>(from / out), lastPixel = static_cast<int>((to - 1) / out);
        taps.first[o] = firstPixel;
        taps.count[o] = lastPixel - firstPixel + 1;
        taps.start[o] = static_cast<int>(taps.weight.size());
        int64_t covered = 0;
        uint32_t given = 0;
        for (int i = firstPixel; i <= lastPixel; ++i) {
            const int64_t begin = std::max<int64_t>(from, static_cast<int64_t>(i) * out);
            const int64_t end = std::min<int64_t>(to, static_cast<int64_t>(i + 1) * out);
            covered += end - begin;
            const uint32_t total = static_cast<uint32_t>((covered * 256 + in / 2) / in);
            taps.weight.push_back(total - given);
            given = total;
        }
    }
    return taps;
}

// Red and blue of a 0x00RRGGBB pixel, 16 bits apart, and green: a weight
// of at most 256 times either keeps every channel within its own 16 bits.
constexpr uint32_t RedBlue = 0x00ff00ff;
constexpr uint32_t Green = 0x0000ff00;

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
            const uint32_t a = in[alpha];
            // c * a / 255, rounded, laid over black.
            const auto over = [a](uint32_t c) { return (c * a * 257 + 32768) >> 16; };
            row[x] = over(in[red]) << 16 | over(in[green]) << 8 | over(in[blue]);
        }
    }
};

int bytePosition(int shift, int bytes) {
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : bytes - 1 - shift / 8;
}

// The reader for a picture of whole-byte channels, or false.
bool readerFor(const SDL_Surface* picture, RowReader& reader) {
    const SDL_PixelFormat& f = *picture->format;
    const int bytes = f.BytesPerPixel;
    if ((bytes != 3 && bytes != 4) || f.palette || (picture->flags & SDL_SRCCOLORKEY) || f.Rloss || f.Gloss ||
        f.Bloss || f.Rshift % 8 || f.Gshift % 8 || f.Bshift % 8) {
        return false;
    }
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
    if (static_cast<int64_t>(width) * boxHeight <= static_cast<int64_t>(height) * boxWidth) {
        size.height = boxHeight;
        size.width = static_cast<int>((2 * static_cast<int64_t>(width) * boxHeight + height) / (2 * height));
    } else {
        size.width = boxWidth;
        size.height = static_cast<int>((2 * static_cast<int64_t>(height) * boxWidth + width) / (2 * width));
    }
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
    const int outWidth = size.width, outHeight = size.height;
    const bool sixteen = !format || format->BytesPerPixel == 2;
    const uint32_t rMask = format ? format->Rmask : 0xf800, gMask = format ? format->Gmask : 0x07e0,
                   bMask = format ? format->Bmask : 0x001f;
    if (sixteen && source->w == outWidth && source->h == outHeight) {
        // At its own size (the usual banner in the usual strip) each pixel
        // is only put in the screen's format.
        SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, outWidth, outHeight, 16, rMask, gMask, bMask, 0);
        if (out) {
            const SDL_PixelFormat& to = *out->format;
            std::vector<uint32_t> row(source->w);
            SDL_LockSurface(source);
            SDL_LockSurface(out);
            for (int y = 0; y < outHeight; ++y) {
                reader.read(source, y, row.data());
                auto* line = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < outWidth; ++x) {
                    const uint32_t p = row[x];
                    line[x] = static_cast<uint16_t>(((p >> 16) >> to.Rloss) << to.Rshift |
                                                    ((p >> 8 & 0xff) >> to.Gloss) << to.Gshift |
                                                    ((p & 0xff) >> to.Bloss) << to.Bshift);
                }
            }
            SDL_UnlockSurface(out);
            SDL_UnlockSurface(source);
        }
        if (owned) SDL_FreeSurface(owned);
        return out;
    }
    const Taps across = tapsFor(source->w, outWidth);
    const Taps down = tapsFor(source->h, outHeight);

    // Each source row is read and shrunk or stretched across once, then
    // added to every output row it lies under.
    std::vector<uint32_t> row(source->w), narrowed(outWidth);
    std::vector<uint32_t> redBlue(static_cast<size_t>(outWidth) * outHeight), green(redBlue.size());
    SDL_LockSurface(source);
    int firstOutput = 0;
    for (int y = 0; y < source->h; ++y) {
        reader.read(source, y, row.data());
        for (int o = 0; o < outWidth; ++o) {
            const uint32_t* in = row.data() + across.first[o];
            const uint32_t* w = across.weight.data() + across.start[o];
            uint32_t rb = 0, g = 0;
            for (int t = 0; t < across.count[o]; ++t) {
                rb += (in[t] & RedBlue) * w[t];
                g += (in[t] & Green) * w[t];
            }
            narrowed[o] = ((rb + 0x00800080) >> 8 & RedBlue) | ((g + 0x8000) >> 8 & Green);
        }
        while (firstOutput < outHeight && down.first[firstOutput] + down.count[firstOutput] <= y) ++firstOutput;
        for (int o = firstOutput; o < outHeight && down.first[o] <= y; ++o) {
            const uint32_t w = down.weight[down.start[o] + y - down.first[o]];
            if (w == 0) continue;
            uint32_t* rb = redBlue.data() + static_cast<size_t>(o) * outWidth;
            uint32_t* g = green.data() + static_cast<size_t>(o) * outWidth;
            for (int x = 0; x < outWidth; ++x) {
                rb[x] += (narrowed[x] & RedBlue) * w;
                g[x] += (narrowed[x] & Green) * w;
            }
        }
    }
    SDL_UnlockSurface(source);
    if (owned) SDL_FreeSurface(owned);

    // 5-6-5 unless the format says otherwise; a format of other than 16
    // bits gets 32-bit pixels converted by SDL.
    SDL_Surface* out = sixteen ? SDL_CreateRGBSurface(SDL_SWSURFACE, outWidth, outHeight, 16, rMask, gMask, bMask, 0)
                               : SDL_CreateRGBSurface(SDL_SWSURFACE, outWidth, outHeight, 32, 0x00ff0000,
                                                      0x0000ff00, 0x000000ff, 0);
    if (!out) return nullptr;
    const SDL_PixelFormat& to = *out->format;
    SDL_LockSurface(out);
    for (int y = 0; y < outHeight; ++y) {
        const uint32_t* rb = redBlue.data() + static_cast<size_t>(y) * outWidth;
        const uint32_t* g = green.data() + static_cast<size_t>(y) * outWidth;
        auto* line = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < outWidth; ++x) {
            const uint32_t both = (rb[x] + 0x00800080) >> 8 & RedBlue;
            const uint32_t r = both >> 16, b = both & 0xff, gg = (g[x] + 0x8000) >> 16 & 0xff;
            if (sixteen) {
                reinterpret_cast<uint16_t*>(line)[x] =
                    static_cast<uint16_t>((r >> to.Rloss) << to.Rshift | (gg >> to.Gloss) << to.Gshift |
                                          (b >> to.Bloss) << to.Bshift);
            } else {
                reinterpret_cast<uint32_t*>(line)[x] = r << 16 | gg << 8 | b;
            }
        }
    }
    SDL_UnlockSurface(out);
    if (sixteen || !format) return out;
    SDL_Surface* converted = SDL_ConvertSurface(out, const_cast<SDL_PixelFormat*>(format), SDL_SWSURFACE);
    SDL_FreeSurface(out);
    return converted;
}
