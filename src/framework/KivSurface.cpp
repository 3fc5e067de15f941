#include "KivSurface.h"

#include "platform/Platform.h"

#include <cstdio>
#include <vector>

namespace {

uint32_t little(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// A look at the BMP header before SDL reads the file: its size, depth and
// pixel data must fit the file, so that a damaged bitmap is refused rather
// than read past its end or into an absurd allocation.
bool plausibleBitmap(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char header[54];
    const bool whole = fread(header, 1, sizeof header, file) == sizeof header;
    fseek(file, 0, SEEK_END);
    const long fileSize = ftell(file);
    fclose(file);
    if (!whole || header[0] != 'B' || header[1] != 'M') return false;
    const uint32_t dataOffset = little(header + 10, 4);
    const int32_t width = static_cast<int32_t>(little(header + 18, 4));
    const int32_t height = static_cast<int32_t>(little(header + 22, 4));
    const uint32_t depth = little(header + 28, 2);
    const uint32_t compression = little(header + 30, 4);
    constexpr int32_t MaxSide = 8192;
    if (width <= 0 || width > MaxSide || height == 0 || height < -MaxSide || height > MaxSide) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    if (compression != 0) return compression <= 3 && dataOffset < static_cast<uint32_t>(fileSize);
    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * depth + 31) / 32) * 4;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    return dataOffset + rowBytes * rows <= static_cast<uint64_t>(fileSize);
}

}  // namespace

KivSurface::~KivSurface() { free(); }

bool KivSurface::load(const std::string& path) {
    free();
    SDL_Surface* loaded = nullptr;
    SDL_RWops* file = plausibleBitmap(path) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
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
    SDL_Surface* wrapped =
        SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 24, width * 3, 0, 0, 0, 0);
    if (wrapped) {
        surface = SDL_DisplayFormat(wrapped);
        SDL_FreeSurface(wrapped);
    }
    return true;
}
