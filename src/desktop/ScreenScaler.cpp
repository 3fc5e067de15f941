#include "ScreenScaler.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STEPLANE_HAVE_AVX2_PATHS 1
#endif

namespace {

// A 16-bit picture in memory: pitch in pixels.
struct Pixels {
    uint16_t* data;
    int pitch;
    uint16_t* row(int y) const { return data + static_cast<ptrdiff_t>(y) * pitch; }
};

// The plain loops, one instance per scale so that the compiler knows how
// many copies each pixel takes (Scale 0: the scale given at run time, for
// the large ones of a full screen). The first row of a block of Scale rows
// is written pixel by pixel, the others are copies of it.
template <int Scale>
void repeatRow(const Pixels& target, int y, int width, int runtimeScale) {
    const int scale = Scale ? Scale : runtimeScale;
    for (int k = 1; k < scale; ++k) {
        std::memcpy(target.row(y + k), target.row(y), static_cast<size_t>(width) * sizeof(uint16_t));
    }
}

template <int Scale>
void uprightAnyScale(const Pixels source, int width, int height, const Pixels target, int runtimeScale) {
    const int scale = Scale ? Scale : runtimeScale;
    for (int sy = 0; sy < height; ++sy) {
        const uint16_t* in = source.row(sy);
        uint16_t* out = target.row(sy * scale);
        for (int sx = 0; sx < width; ++sx) {
            for (int k = 0; k < scale; ++k) out[sx * scale + k] = in[sx];
        }
        repeatRow<Scale>(target, sy * scale, width * scale, scale);
    }
}

template <int Scale>
void turnedAnyScale(const Pixels source, int width, int height, const Pixels target, int runtimeScale) {
    const int scale = Scale ? Scale : runtimeScale;
    for (int sx = 0; sx < width; ++sx) {
        uint16_t* out = target.row(sx * scale);
        const uint16_t* in = source.row(height - 1) + sx;
        for (int column = 0; column < height; ++column, in -= source.pitch) {
            for (int k = 0; k < scale; ++k) out[column * scale + k] = *in;
        }
        repeatRow<Scale>(target, sx * scale, height * scale, scale);
    }
}

template <int Scale>
void plainLoops(const Pixels& source, int width, int height, const Pixels& target, bool turned,
                int runtimeScale = Scale) {
    if (turned) {
        turnedAnyScale<Scale>(source, width, height, target, runtimeScale);
    } else {
        uprightAnyScale<Scale>(source, width, height, target, runtimeScale);
    }
}

#ifdef STEPLANE_HAVE_AVX2_PATHS
// Scale 2, the default window, with 256-bit registers: both rows of a
// pixel pair are stored from the same register, and the turned picture is
// transposed sixteen columns by eight rows at a time. Needs a width that is
// a multiple of 16 and a height that is a multiple of 8.

__attribute__((target("avx2"))) inline __m256i loadPixels(const uint16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Stores pixels at row and at the row below it (pitch in pixels).
__attribute__((target("avx2"))) inline void storeTwice(__m256i pixels, uint16_t* row, ptrdiff_t pitch) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), pixels);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + pitch), pixels);
}

// Pixels 0-15 of v, each twice, as two registers (pixels 0-7 and 8-15).
__attribute__((target("avx2"))) inline void doubled(__m256i v, __m256i& first, __m256i& second) {
    const __m256i quarters = _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
    first = _mm256_unpacklo_epi16(quarters, quarters);
    second = _mm256_unpackhi_epi16(quarters, quarters);
}

__attribute__((target("avx2"))) void uprightDouble(const Pixels source, int width, int height,
                                                   const Pixels target) {
    const ptrdiff_t out = target.pitch;
    for (int sy = 0; sy < height; ++sy) {
        const uint16_t* in = source.row(sy);
        uint16_t* top = target.row(2 * sy);
        for (int sx = 0; sx < width; sx += 16) {
            __m256i first, second;
            doubled(loadPixels(in + sx), first, second);
            storeTwice(first, top + 2 * sx, out);
            storeTwice(second, top + 2 * sx + 16, out);
        }
    }
}

// Interleaves the 16-bit, 32-bit or 64-bit elements of a and b within each
// 128-bit half: the three steps of an 8x8 transpose.
template <int Bits>
__attribute__((target("avx2"))) inline void interleave(__m256i& a, __m256i& b) {
    __m256i low, high;
    if constexpr (Bits == 16) {
        low = _mm256_unpacklo_epi16(a, b);
        high = _mm256_unpackhi_epi16(a, b);
    } else if constexpr (Bits == 32) {
        low = _mm256_unpacklo_epi32(a, b);
        high = _mm256_unpackhi_epi32(a, b);
    } else {
        low = _mm256_unpacklo_epi64(a, b);
        high = _mm256_unpackhi_epi64(a, b);
    }
    a = low;
    b = high;
}

// pixels holds two screen columns, 8 pixels each: its low half goes, each
// pixel twice, into the picture rows at left and below, its high half into
// the rows at right and below.
__attribute__((target("avx2"))) inline void storeColumnPair(__m256i pixels, uint16_t* left, uint16_t* right,
                                                           ptrdiff_t pitch) {
    const __m256i low = _mm256_unpacklo_epi16(pixels, pixels);
    const __m256i high = _mm256_unpackhi_epi16(pixels, pixels);
    storeTwice(_mm256_permute2x128_si256(low, high, 0x20), left, pitch);
    storeTwice(_mm256_permute2x128_si256(low, high, 0x31), right, pitch);
}

__attribute__((target("avx2"))) void turnedDouble(const Pixels source, int width, int height,
                                                  const Pixels target) {
    const ptrdiff_t in = source.pitch, out = target.pitch;
    for (int by = 0; by < height; by += 8) {
        // Screen rows by .. by + 7 land, in reverse order, at picture
        // columns 2 * (height - 8 - by) onward.
        const uint16_t* bottom = source.row(by + 7);
        uint16_t* picture = target.data + 2 * (height - 8 - by);
        for (int bx = 0; bx < width; bx += 16) {
            // rN: screen row by + 7 - N, pixels bx .. bx + 15. Each 128-bit
            // half is one 8x8 block; the interleaves transpose both at once.
            const uint16_t* p = bottom + bx;
            __m256i r0 = loadPixels(p), r1 = loadPixels(p - in), r2 = loadPixels(p - 2 * in);
            __m256i r3 = loadPixels(p - 3 * in), r4 = loadPixels(p - 4 * in), r5 = loadPixels(p - 5 * in);
            __m256i r6 = loadPixels(p - 6 * in), r7 = loadPixels(p - 7 * in);
            interleave<16>(r0, r1), interleave<16>(r2, r3), interleave<16>(r4, r5), interleave<16>(r6, r7);
            interleave<32>(r0, r2), interleave<32>(r1, r3), interleave<32>(r4, r6), interleave<32>(r5, r7);
            interleave<64>(r0, r4), interleave<64>(r2, r6), interleave<64>(r1, r5), interleave<64>(r3, r7);
            // Now r0, r4, r2, r6, r1, r5, r3, r7 hold screen columns bx + 0
            // to bx + 7 (low halves) and bx + 8 to bx + 15 (high halves),
            // each from row by + 7 down to row by: picture rows 2 (bx + j)
            // and 2 (bx + 8 + j).
            uint16_t* left = picture + 2 * bx * out;
            uint16_t* right = left + 16 * out;
            const ptrdiff_t next = 2 * out;
            storeColumnPair(r0, left, right, out);
            storeColumnPair(r4, left + next, right + next, out);
            storeColumnPair(r2, left + 2 * next, right + 2 * next, out);
            storeColumnPair(r6, left + 3 * next, right + 3 * next, out);
            storeColumnPair(r1, left + 4 * next, right + 4 * next, out);
            storeColumnPair(r5, left + 5 * next, right + 5 * next, out);
            storeColumnPair(r3, left + 6 * next, right + 6 * next, out);
            storeColumnPair(r7, left + 7 * next, right + 7 * next, out);
        }
    }
}

bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#ifdef __SSE2__
// The same at scale 2 with the 128-bit registers every x86-64 has: one 8x8
// block at a time for the turned picture.

inline void storeTwice(__m128i pixels, uint16_t* row, ptrdiff_t pitch) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), pixels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + pitch), pixels);
}

// Stores the 8 pixels of v, each twice, at row and at the row below it.
inline void storeDoubled(__m128i v, uint16_t* row, ptrdiff_t pitch) {
    storeTwice(_mm_unpacklo_epi16(v, v), row, pitch);
    storeTwice(_mm_unpackhi_epi16(v, v), row + 8, pitch);
}

void uprightDoubleSse2(const Pixels source, int width, int height, const Pixels target) {
    const ptrdiff_t out = target.pitch;
    for (int sy = 0; sy < height; ++sy) {
        const uint16_t* in = source.row(sy);
        uint16_t* top = target.row(2 * sy);
        for (int sx = 0; sx < width; sx += 8) {
            storeDoubled(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + sx)), top + 2 * sx, out);
        }
    }
}

template <int Bits>
inline void interleave(__m128i& a, __m128i& b) {
    __m128i low, high;
    if constexpr (Bits == 16) {
        low = _mm_unpacklo_epi16(a, b);
        high = _mm_unpackhi_epi16(a, b);
    } else if constexpr (Bits == 32) {
        low = _mm_unpacklo_epi32(a, b);
        high = _mm_unpackhi_epi32(a, b);
    } else {
        low = _mm_unpacklo_epi64(a, b);
        high = _mm_unpackhi_epi64(a, b);
    }
    a = low;
    b = high;
}

void turnedDoubleSse2(const Pixels source, int width, int height, const Pixels target) {
    const ptrdiff_t in = source.pitch, out = target.pitch;
    for (int by = 0; by < height; by += 8) {
        const uint16_t* bottom = source.row(by + 7);
        uint16_t* picture = target.data + 2 * (height - 8 - by);
        for (int bx = 0; bx < width; bx += 8) {
            // As in the 256-bit version, with one block per register.
            const uint16_t* p = bottom + bx;
            auto load = [p](ptrdiff_t offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset)); };
            __m128i r0 = load(0), r1 = load(-in), r2 = load(-2 * in), r3 = load(-3 * in);
            __m128i r4 = load(-4 * in), r5 = load(-5 * in), r6 = load(-6 * in), r7 = load(-7 * in);
            interleave<16>(r0, r1), interleave<16>(r2, r3), interleave<16>(r4, r5), interleave<16>(r6, r7);
            interleave<32>(r0, r2), interleave<32>(r1, r3), interleave<32>(r4, r6), interleave<32>(r5, r7);
            interleave<64>(r0, r4), interleave<64>(r2, r6), interleave<64>(r1, r5), interleave<64>(r3, r7);
            uint16_t* row = picture + 2 * bx * out;
            const ptrdiff_t next = 2 * out;
            storeDoubled(r0, row, out), storeDoubled(r4, row + next, out);
            storeDoubled(r2, row + 2 * next, out), storeDoubled(r6, row + 3 * next, out);
            storeDoubled(r1, row + 4 * next, out), storeDoubled(r5, row + 5 * next, out);
            storeDoubled(r3, row + 6 * next, out), storeDoubled(r7, row + 7 * next, out);
        }
    }
}
#endif

}  // namespace

PictureSize pictureSize(int width, int height, int scale, bool turned) {
    return turned ? PictureSize{height * scale, width * scale} : PictureSize{width * scale, height * scale};
}

namespace {

// Every 16-bit screen colour in a 32-bit window's format, as SDL itself
// converts them (SDL_ConvertSurface of all 65536 at once), so that writing
// the window directly shows what SDL's conversion at the flip showed.
struct WideColours {
    Uint32 from[3] = {};
    Uint32 to[3] = {};
    std::vector<uint32_t> colours;
};

const uint32_t* wideColours(const SDL_PixelFormat& screen, SDL_PixelFormat& window) {
    static WideColours cache;
    const Uint32 from[3] = {screen.Rmask, screen.Gmask, screen.Bmask};
    const Uint32 to[3] = {window.Rmask, window.Gmask, window.Bmask};
    if (!cache.colours.empty() && std::memcmp(from, cache.from, sizeof from) == 0 &&
        std::memcmp(to, cache.to, sizeof to) == 0) {
        return cache.colours.data();
    }
    cache.colours.clear();
    SDL_Surface* all = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, from[0], from[1], from[2], 0);
    if (!all) return nullptr;
    for (int row = 0; row < 256; ++row) {
        auto* pixels = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(all->pixels) + row * all->pitch);
        for (int column = 0; column < 256; ++column) pixels[column] = static_cast<uint16_t>(row * 256 + column);
    }
    SDL_Surface* wide = SDL_ConvertSurface(all, &window, SDL_SWSURFACE);
    SDL_FreeSurface(all);
    if (!wide || wide->format->BytesPerPixel != 4) {
        if (wide) SDL_FreeSurface(wide);
        return nullptr;
    }
    cache.colours.resize(65536);
    for (int row = 0; row < 256; ++row) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(wide->pixels) + row * wide->pitch);
        std::memcpy(cache.colours.data() + row * 256, pixels, 256 * sizeof(uint32_t));
    }
    SDL_FreeSurface(wide);
    std::memcpy(cache.from, from, sizeof from);
    std::memcpy(cache.to, to, sizeof to);
    return cache.colours.data();
}

// The plain loops into a 32-bit window: each screen pixel looked up once,
// stored scale times, and the first row of each block copied below it.
template <int Scale>
void wideLoops(const Pixels& source, int width, int height, uint32_t* target, ptrdiff_t pitch, bool turned,
               const uint32_t* colours, int runtimeScale = Scale) {
    const int scale = Scale ? Scale : runtimeScale;
    const int across = (turned ? height : width) * scale;
    const int lines = turned ? width : height;
    for (int line = 0; line < lines; ++line) {
        uint32_t* out = target + line * scale * pitch;
        if (turned) {
            const uint16_t* in = source.row(height - 1) + line;
            for (int column = 0; column < height; ++column, in -= source.pitch) {
                const uint32_t colour = colours[*in];
                for (int k = 0; k < scale; ++k) out[column * scale + k] = colour;
            }
        } else {
            const uint16_t* in = source.row(line);
            for (int sx = 0; sx < width; ++sx) {
                const uint32_t colour = colours[in[sx]];
                for (int k = 0; k < scale; ++k) out[sx * scale + k] = colour;
            }
        }
        for (int k = 1; k < scale; ++k) {
            std::memcpy(out + k * pitch, out, static_cast<size_t>(across) * sizeof(uint32_t));
        }
    }
}

void scaleWide(const Pixels& source, int width, int height, SDL_Surface& target, int scale, bool turned, int x,
               int y, const uint32_t* colours) {
    const ptrdiff_t pitch = target.pitch / 4;
    uint32_t* picture = static_cast<uint32_t*>(target.pixels) + y * pitch + x;
    switch (scale) {
    case 1: wideLoops<1>(source, width, height, picture, pitch, turned, colours); break;
    case 2: wideLoops<2>(source, width, height, picture, pitch, turned, colours); break;
    case 3: wideLoops<3>(source, width, height, picture, pitch, turned, colours); break;
    case 4: wideLoops<4>(source, width, height, picture, pitch, turned, colours); break;
    case 5: wideLoops<5>(source, width, height, picture, pitch, turned, colours); break;
    case 6: wideLoops<6>(source, width, height, picture, pitch, turned, colours); break;
    default: wideLoops<0>(source, width, height, picture, pitch, turned, colours, scale); break;
    }
}

}  // namespace

void scaleScreen(const SDL_Surface& screen, SDL_Surface& target, int scale, bool turned, int x, int y,
                 ScalerKernel kernel) {
    if (target.format->BytesPerPixel == 4) {
        const Pixels source{static_cast<uint16_t*>(screen.pixels), screen.pitch / 2};
        if (const uint32_t* colours = wideColours(*screen.format, *target.format)) {
            scaleWide(source, screen.w, screen.h, target, scale, turned, x, y, colours);
        }
        return;
    }
    const Pixels source{static_cast<uint16_t*>(screen.pixels), screen.pitch / 2};
    const Pixels picture{static_cast<uint16_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * (target.pitch / 2) + x,
                         target.pitch / 2};
    const int width = screen.w, height = screen.h;
    // The vector paths need a width that is a multiple of 16 and a height
    // that is a multiple of 8, as the console's screen has.
    const bool vectorSized = scale == 2 && width % 16 == 0 && height % 8 == 0;
#ifdef STEPLANE_HAVE_AVX2_PATHS
    if (vectorSized && (kernel == ScalerKernel::Fastest || kernel == ScalerKernel::Avx2) && cpuHasAvx2()) {
        if (turned) {
            turnedDouble(source, width, height, picture);
        } else {
            uprightDouble(source, width, height, picture);
        }
        return;
    }
#endif
#ifdef __SSE2__
    if (vectorSized && kernel != ScalerKernel::Plain) {
        if (turned) {
            turnedDoubleSse2(source, width, height, picture);
        } else {
            uprightDoubleSse2(source, width, height, picture);
        }
        return;
    }
#endif
    switch (scale) {
    case 1: plainLoops<1>(source, width, height, picture, turned); break;
    case 2: plainLoops<2>(source, width, height, picture, turned); break;
    case 3: plainLoops<3>(source, width, height, picture, turned); break;
    case 4: plainLoops<4>(source, width, height, picture, turned); break;
    case 5: plainLoops<5>(source, width, height, picture, turned); break;
    case 6: plainLoops<6>(source, width, height, picture, turned); break;
    default: plainLoops<0>(source, width, height, picture, turned, scale); break;
    }
}
