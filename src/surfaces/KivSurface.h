// One owned SDL surface: a BMP converted to the screen's format, or a
// filled rectangle.
#pragma once

#include "SurfaceCells.h"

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

    // Makes that colour transparent in later blits; drops the cells.
    void setColorKey(uint8_t red, uint8_t green, uint8_t blue);
    // The rectangle of source's picture, every pixel factor x factor times;
    // false (and no picture) when source has none or the rectangle leaves it.
    bool scaleFrom(const KivSurface& source, int x, int y, int width, int height, int factor);
    // The rectangle of source's picture turned a quarter counter-clockwise
    // (its top edge becomes the left one); false as scaleFrom.
    bool turnedFrom(const KivSurface& source, int x, int y, int width, int height);
    // A width x height rectangle of bytes c0, c1, c2 (blue, green, red).
    bool createFilled(uint16_t width, uint16_t height, uint8_t c0, uint8_t c1, uint8_t c2);
    // Paints the rectangle (cut to the picture) in that colour; drops the
    // cells. For pictures drawn once at a scene's set-up, such as graphs.
    void fillRect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue);

    // The rectangle (pixels of the picture) becomes a run-length encoded
    // cell of its own when the picture is colour-keyed; see SurfaceCells.
    // Objects add their frames' rectangles as they are set up.
    void addCell(int x, int y, int width, int height);
    // Blits the source rectangle to target at (x, y), as SDL_BlitSurface does.
    void blit(const SDL_Rect& source, SDL_Surface* target, int x, int y) const;
    // Back to blitting every rectangle from the whole picture.
    void freeCells() { cells.clear(); }
    size_t cellCount() const { return cells.size(); }

    SDL_Surface* surface = nullptr;  // owned

private:
    SurfaceCells cells;
};
