// One owned SDL surface: a BMP converted to the screen's format, or a
// filled rectangle.
#pragma once

#include <SDL/SDL.h>
#include <cstdint>
#include <string>

class KivSurface {
public:
    KivSurface() = default;
    KivSurface(const KivSurface&) = delete;
    KivSurface& operator=(const KivSurface&) = delete;
    virtual ~KivSurface();

    // Replaces the picture with the BMP at path; logs and false when unreadable.
    virtual bool load(const std::string& path);
    virtual bool free();

    void setColorKey(uint8_t red, uint8_t green, uint8_t blue);
    // A width x height rectangle of bytes c0, c1, c2 (blue, green, red).
    bool createFilled(uint16_t width, uint16_t height, uint8_t c0, uint8_t c1, uint8_t c2);

    SDL_Surface* surface = nullptr;  // owned
};
