/*
 * Averages source rows into a smaller or larger picture with integer weights. The constructor
 * picks one of two paths: a 16-bit picture kept at its own size is written row by row into its
 * final surface, and anything else goes through weight tables for each axis. On that second path
 * addRow scales a row across into narrowed and adds it, weighted, to the running sums of the
 * output rows it touches, and finish rounds those sums into pixels. Rows must come top first,
 * since firstOutput only moves forward, and finish yields nothing until all of them are in.
 */
#include "PictureResampler.h"

#include <algorithm>

namespace {

// Red and blue of a 0x00RRGGBB pixel, 16 bits apart, and green: a weight
// of at most 256 times either keeps every channel within its own 16 bits.
constexpr uint32_t RedBlue = 0x00ff00ff;
// Green stays in bits 8 to 15, so its sum in 256ths ends up in bits 16 to 23, which is why finish
// shifts it by 16.
constexpr uint32_t Green = 0x0000ff00;

}  // namespace

// On a line of in x out units each source pixel is out units long and each
// output pixel in units long; a weight is the overlap's share, rounded by
// running total so that no weight is lost or counted twice.
PictureResampler::Taps PictureResampler::tapsFor(int in, int out) {
    // For in 3 and out 2, output 0 spans units 0 to 3: all of source pixel 0 (2 units) and half of
    // pixel 1 (1 unit), with weights 171 and 85. Output 1 mirrors it with 85 and 171.
    Taps taps;
    taps.first.resize(out);
    taps.count.resize(out);
    taps.start.resize(out);
    for (int o = 0; o < out; ++o) {
        const int64_t from = static_cast<int64_t>(o) * in, to = from + in;
        // to is exclusive, hence the - 1: without it a pixel that merely touches the end would be
        // counted with no overlap.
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
            // At the last pixel covered equals in, so total is exactly 256 and the weights sum to
            // 256 whatever was rounded before.
            const uint32_t total = static_cast<uint32_t>((covered * 256 + in / 2) / in);
            taps.weight.push_back(total - given);
            given = total;
        }
    }
    return taps;
}

PictureResampler::PictureResampler(int sourceWidth, int sourceHeight, PictureSize size,
                                   const SDL_PixelFormat* format)
    : sourceWidth(std::max(sourceWidth, 1)), sourceHeight(std::max(sourceHeight, 1)),
      size{std::max(size.width, 1), std::max(size.height, 1)}, format(format),
      sixteen(!format || format->BytesPerPixel == 2), rMask(format ? format->Rmask : 0xf800),
      gMask(format ? format->Gmask : 0x07e0), bMask(format ? format->Bmask : 0x001f) {
    // The bare names are the parameters as passed; this-> reaches the members, already raised to
    // at least 1.
    if (sixteen && this->sourceWidth == this->size.width && this->sourceHeight == this->size.height) {
        direct = SDL_CreateRGBSurface(SDL_SWSURFACE, this->size.width, this->size.height, 16, rMask, gMask, bMask, 0);
        // If the surface cannot be made, the filter below still works: at equal sizes each weight
        // is 256 and pixels pass through unchanged.
        if (direct) return;
    }
    across = tapsFor(this->sourceWidth, this->size.width);
    down = tapsFor(this->sourceHeight, this->size.height);
    narrowed.resize(static_cast<size_t>(this->size.width));
    redBlue.resize(static_cast<size_t>(this->size.width) * static_cast<size_t>(this->size.height));
    green.resize(redBlue.size());
}

PictureResampler::~PictureResampler() {
    if (direct) SDL_FreeSurface(direct);
}

void PictureResampler::addRow(const uint32_t* row) {
    if (added >= sourceHeight) return;
    const int y = added++;
    const int outWidth = size.width, outHeight = size.height;
    if (direct) {
        const SDL_PixelFormat& to = *direct->format;
        auto* line = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(direct->pixels) + y * direct->pitch);
        for (int x = 0; x < outWidth; ++x) {
            const uint32_t p = row[x];
            // Low bits are cut off, not rounded: in 5-6-5, 0x00ff8040 becomes 31, 32 and 8, or
            // 0xfc08.
            line[x] = static_cast<uint16_t>(((p >> 16) >> to.Rloss) << to.Rshift |
                                            ((p >> 8 & 0xff) >> to.Gloss) << to.Gshift |
                                            ((p & 0xff) >> to.Bloss) << to.Bshift);
        }
        return;
    }
    // Each source row is shrunk or stretched across once, then added to
    // every output row it lies under.
    for (int o = 0; o < outWidth; ++o) {
        const uint32_t* in = row + across.first[o];
        const uint32_t* w = across.weight.data() + across.start[o];
        uint32_t rb = 0, g = 0;
        for (int t = 0; t < across.count[o]; ++t) {
            rb += (in[t] & RedBlue) * w[t];
            g += (in[t] & Green) * w[t];
        }
        // Adds half of 256 to each channel before the shift, so black and white at 128 each give
        // (32640 + 128) >> 8 = 128. The masks drop the fractions that slide into the neighbouring
        // bits.
        narrowed[o] = ((rb + 0x00800080) >> 8 & RedBlue) | ((g + 0x8000) >> 8 & Green);
    }
    while (firstOutput < outHeight && down.first[firstOutput] + down.count[firstOutput] <= y) ++firstOutput;
    // A row can lie under several output rows: going from 3 rows to 2, row 1 adds 85 parts to
    // both. When enlarging, one row may fill many.
    for (int o = firstOutput; o < outHeight && down.first[o] <= y; ++o) {
        const uint32_t w = down.weight[down.start[o] + y - down.first[o]];
        // A strong reduction leaves some rows a rounded share of zero.
        if (w == 0) continue;
        uint32_t* rb = redBlue.data() + static_cast<size_t>(o) * outWidth;
        uint32_t* g = green.data() + static_cast<size_t>(o) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            // Weights for one output row sum to 256, so a channel reaches at most 255 * 256 =
            // 65280, and the rounding 128 added in finish still fits its 16 bits.
            rb[x] += (narrowed[x] & RedBlue) * w;
            g[x] += (narrowed[x] & Green) * w;
        }
    }
}

SDL_Surface* PictureResampler::finish() {
    if (added < sourceHeight) return nullptr;
    if (direct) {
        SDL_Surface* out = direct;
        // Ownership passes to the caller; otherwise the destructor would free the surface as well.
        direct = nullptr;
        return out;
    }
    const int outWidth = size.width, outHeight = size.height;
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
                // Matches the masks the 32-bit surface was created with above.
                reinterpret_cast<uint32_t*>(line)[x] = r << 16 | gg << 8 | b;
            }
        }
    }
    SDL_UnlockSurface(out);
    if (sixteen || !format) return out;
    SDL_Surface* converted = SDL_ConvertSurface(out, const_cast<SDL_PixelFormat*>(format), SDL_SWSURFACE);
    // The 32-bit surface is only a stepping stone and is freed whether or not the conversion
    // worked; a failed one returns nullptr.
    SDL_FreeSurface(out);
    return converted;
}
