/*
 * Builds one SDL surface, from a BMP or from a single fill colour, and draws parts of it. Both
 * ways drop the previous picture first and then convert the new one with SDL_DisplayFormat, which
 * needs a video mode to be set already. Cells are cut from the current pixels, so replacing or
 * rekeying the picture clears them too.
 */
#include "KivSurface.h"

#include "BitmapCheck.h"
#include "platform/Platform.h"

#include <cstdio>
#include <vector>

KivSurface::~KivSurface() { free(); }

bool KivSurface::load(const std::string& path) {
    free();
    SDL_Surface* loaded = nullptr;
    SDL_RWops* file = readableBitmap(path) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
    // The 1 makes SDL close the file on success and on failure alike, so nothing closes it here.
    if (file) loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) {
        logf("file %s not found\n", path.c_str());
        return false;
    }
    surface = SDL_DisplayFormat(loaded);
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
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, red, green, blue));
}

void KivSurface::addCell(int x, int y, int width, int height) {
    // SDL_Rect has 16-bit fields; a width of 65537 would wrap to 1 in the cast below.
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
    // The wrapper only borrows the vector's memory, so it is converted and freed before pixels
    // goes out of scope.
    SDL_Surface* wrapped =
        SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 24, width * 3, 0, 0, 0, 0);
    if (wrapped) {
        surface = SDL_DisplayFormat(wrapped);
        SDL_FreeSurface(wrapped);
    }
    return true;
}
