/*
 * Builds, alters and draws one SDL surface together with cells cut from it. Loading and filling go
 * through a temporary surface that is converted to the screen's format and then freed; turning and
 * scaling copy pixels unconverted from another picture, keeping its format. The functions that
 * make a picture begin with free(), so a failure leaves none rather than the old one. Cells repeat
 * pixels of the surface, so a change of key or a fill drops them, and they have to be added again
 * afterwards.
 */
#include "KivSurface.h"

#include "BitmapCheck.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

// A 24- or 32-bit picture of whole-byte channels in a 16-bit format, each
// channel cut to its bits as SDL's own conversion cuts it, at a few
// instructions a pixel rather than SDL's general loop; none for any other
// picture (or a colour-keyed or translucent one), which SDL converts.
SDL_Surface* toSixteenBits(SDL_Surface* picture, const SDL_PixelFormat& to) {
    const SDL_PixelFormat& from = *picture->format;
    const int bytes = from.BytesPerPixel;
    // A channel with no loss and a shift that is a multiple of 8 fills one byte exactly, so it can
    // be fetched by index instead of masked out of the pixel.
    const bool wholeBytes = from.Rshift % 8 == 0 && from.Gshift % 8 == 0 && from.Bshift % 8 == 0 &&
                            from.Rloss == 0 && from.Gloss == 0 && from.Bloss == 0;
    if ((bytes != 3 && bytes != 4) || !wholeBytes || from.palette || to.BytesPerPixel != 2 ||
        (picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA))) {
        return nullptr;
    }
    SDL_Surface* converted =
        SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 16, to.Rmask, to.Gmask, to.Bmask, to.Amask);
    if (!converted) return nullptr;
    if (SDL_LockSurface(picture) < 0) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    // Byte positions of the channels: the shifts of a little-endian pixel.
    const int r = from.Rshift / 8, g = from.Gshift / 8, b = from.Bshift / 8;
    // True for one common layout only. The flag stands in both loop conditions, so exactly one of
    // the two loops runs over the rows.
    const bool bmpTo565 = bytes == 3 && r == 2 && g == 1 && b == 0 && to.Rmask == 0xf800 && to.Gmask == 0x07e0 &&
                          to.Bmask == 0x001f;
    for (int y = 0; y < picture->h && bmpTo565; ++y) {
        // A BMP's blue, green, red bytes into 5-6-5, the shifts known to the compiler.
        const auto* in = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < picture->w; ++x, in += 3) {
            // Blue 0xff, green 0x80 and red 0x40 give 8 << 11 | 32 << 5 | 31, which is 0x441f.
            out[x] = static_cast<uint16_t>((in[2] >> 3) << 11 | (in[1] >> 2) << 5 | in[0] >> 3);
        }
    }
    for (int y = 0; y < picture->h && !bmpTo565; ++y) {
        const auto* in = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < picture->w; ++x, in += bytes) {
            out[x] = static_cast<uint16_t>((in[r] >> to.Rloss) << to.Rshift | (in[g] >> to.Gloss) << to.Gshift |
                                           (in[b] >> to.Bloss) << to.Bshift);
        }
    }
    SDL_UnlockSurface(picture);
    return converted;
}

// The picture converted to the format of the screen the scenes draw into,
// which on the desktop need not be the window's.
SDL_Surface* inScreenFormat(SDL_Surface* picture) {
    if (!Screen) return SDL_DisplayFormat(picture);
    // The byte positions worked out from shifts hold only on a little-endian machine, so elsewhere
    // SDL converts.
    if (SDL_Surface* quick = SDL_BYTEORDER == SDL_LIL_ENDIAN ? toSixteenBits(picture, *Screen->format) : nullptr) {
        return quick;
    }
    return SDL_ConvertSurface(picture, Screen->format, SDL_SWSURFACE);
}

}  // namespace

// A virtual call from a destructor stays in this class, so an override of free() in a derived
// class is not run here.
KivSurface::~KivSurface() { free(); }

bool KivSurface::load(const std::string& path) {
    free();
    SDL_Surface* loaded = nullptr;
    SDL_RWops* file = readableBitmap(path) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
    // The 1 makes SDL close the stream, whether or not the bitmap loads.
    if (file) loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) {
        // A bitmap that is there but cannot be read is damaged, not missing:
        // the player should replace it, not look for it.
        struct stat status;
        const bool present = stat(path.c_str(), &status) == 0;
        logf(present ? "file %s is damaged\n" : "file %s not found\n", path.c_str());
        return false;
    }
    surface = inScreenFormat(loaded);
    SDL_FreeSurface(loaded);
    return surface != nullptr;
}

bool KivSurface::free() {
    cells.clear();
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    return true;
}

void KivSurface::setColorKey(uint8_t red, uint8_t green, uint8_t blue) {
    if (!surface) return;
    cells.clear();  // cut with the old key
    // The key is mapped to the surface's own format, which may merge near colours: in 5-6-5 a key
    // of 255, 0, 255 also matches pixels that were 248, 0, 248.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, red, green, blue));
}

void KivSurface::addCell(int x, int y, int width, int height) {
    // SDL_Rect has 16-bit fields, so larger values are turned away before the casts; a width of
    // 65536 would otherwise become 0.
    if (!surface || x < 0 || y < 0 || width <= 0 || height <= 0 || x > INT16_MAX || y > INT16_MAX ||
        width > UINT16_MAX || height > UINT16_MAX) {
        return;
    }
    cells.add(surface, SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                                static_cast<Uint16>(height)});
}

void KivSurface::blit(const SDL_Rect& source, SDL_Surface* target, int x, int y) const {
    if (!surface) return;
    cells.blit(surface, source, target, SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0});
}

bool KivSurface::createFilled(uint16_t width, uint16_t height, uint8_t c0, uint8_t c1, uint8_t c2) {
    free();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = c0;
        pixels[i + 1] = c1;
        pixels[i + 2] = c2;
    }
    // The surface borrows the vector's memory, so it has to be converted and freed before pixels
    // goes out of scope. With the masks zero SDL assumes its usual 24-bit layout, and rows follow
    // each other without padding.
    SDL_Surface* wrapped =
        SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 24, width * 3, 0, 0, 0, 0);
    if (wrapped) {
        surface = inScreenFormat(wrapped);
        SDL_FreeSurface(wrapped);
    }
    return true;
}

void KivSurface::fillRect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    if (!surface || width <= 0 || height <= 0) return;
    // The far edges are taken from the uncut x and y, so x = -5 with width 20 paints columns 0 to
    // 14, not 0 to 19.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, surface->w), bottom = std::min(y + height, surface->h);
    if (left >= right || top >= bottom) return;
    cells.clear();
    SDL_Rect area{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                  static_cast<Uint16>(bottom - top)};
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, red, green, blue));
}

bool KivSurface::turnedFrom(const KivSurface& source, int x, int y, int width, int height) {
    // The source has to be another object: passed itself, it would be empty after this and the
    // call would return false.
    free();
    const SDL_Surface* from = source.surface;
    if (!from || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > from->w || y + height > from->h) {
        return false;
    }
    const SDL_PixelFormat* format = from->format;
    // Width and height change places, and a colour key of the source is not carried over.
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, height, width, format->BitsPerPixel, format->Rmask, format->Gmask,
                                   format->Bmask, format->Amask);
    if (!surface) return false;
    SDL_Surface* writable = const_cast<SDL_Surface*>(from);
    SDL_LockSurface(writable);
    SDL_LockSurface(surface);
    const int bytes = format->BytesPerPixel;
    // Source pixel (column c, row r) lands at (r, width - 1 - c).
    for (int r = 0; r < height; ++r) {
        const auto* in = static_cast<const uint8_t*>(from->pixels) + (y + r) * from->pitch + x * bytes;
        for (int c = 0; c < width; ++c) {
            // For a 3 x 2 rectangle, source (2, 0) lands at (0, 0) and source (0, 0) at (0, 2).
            auto* out = static_cast<uint8_t*>(surface->pixels) + (width - 1 - c) * surface->pitch + r * bytes;
            std::copy(in + c * bytes, in + (c + 1) * bytes, out);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UnlockSurface(writable);
    return true;
}

bool KivSurface::scaleFrom(const KivSurface& source, int x, int y, int width, int height, int factor) {
    free();
    const SDL_Surface* from = source.surface;
    if (!from || factor < 1 || factor > 8 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > from->w || y + height > from->h) {
        return false;
    }
    const SDL_PixelFormat* format = from->format;
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width * factor, height * factor, format->BitsPerPixel,
                                   format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!surface) return false;
    SDL_Surface* writable = const_cast<SDL_Surface*>(from);
    SDL_LockSurface(writable);
    SDL_LockSurface(surface);
    const int bytes = format->BytesPerPixel;
    for (int row = 0; row < height * factor; ++row) {
        // Dividing by factor repeats pixels: with factor 3, rows 0 to 2 read source row y and rows
        // 3 to 5 read y + 1.
        const auto* in = static_cast<const uint8_t*>(from->pixels) + (y + row / factor) * from->pitch + x * bytes;
        auto* out = static_cast<uint8_t*>(surface->pixels) + row * surface->pitch;
        for (int column = 0; column < width * factor; ++column) {
            std::copy(in + (column / factor) * bytes, in + (column / factor + 1) * bytes, out + column * bytes);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UnlockSurface(writable);
    return true;
}
