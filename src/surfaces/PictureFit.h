// A decoded picture scaled to fit a box, in integers only (the console has
// no floating-point unit), and turned into the screen's format.
#pragma once

#include <SDL/SDL.h>

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The largest size of width x height's aspect (rounded to whole pixels) that
// fits boxWidth x boxHeight; at least 1 x 1, and a box of less than one
// pixel a side counts as one.
PictureSize fitPicture(int width, int height, int boxWidth, int boxHeight);

// A new surface of the given size in format (the 16-bit 5-6-5 layout when
// nullptr) in which each pixel is the mean of the picture's pixels under
// it, weighted by how much of each it covers: a box filter that shrinks
// without dropping rows and enlarges without blurring more than a pixel's
// edge. Any layout SDL has is read; translucent pixels are laid over black,
// and colour-keyed ones are black. The caller owns the result; nullptr when
// memory runs out.
SDL_Surface* resamplePicture(SDL_Surface* picture, PictureSize size, const SDL_PixelFormat* format);
