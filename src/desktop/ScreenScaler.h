// Puts the 16-bit screen into a window surface of the same 16-bit format,
// or of any 32-bit one (each colour as SDL converts it): every screen pixel
// becomes a square of scale by scale window pixels (nearest neighbour),
// optionally turned a quarter turn clockwise.
#pragma once

#include <SDL/SDL.h>

// Size in window pixels of the picture of a width x height screen.
struct PictureSize {
    int width;
    int height;
};
PictureSize pictureSize(int width, int height, int scale, bool turned);

// Draws the picture of screen into target with its top-left corner at
// (x, y); the picture must lie inside target. scale is 1 or more. Turned, screen pixel (sx, sy)
// lands at picture column (height - 1 - sy) and row sx, both times scale:
// the screen's left edge becomes the top, its top edge the right side.
// Both surfaces must be locked when SDL_MUSTLOCK says so.
// kernel: the fastest loops this processor has (256-bit, 128-bit or plain
// ones) for a 16-bit window; tests name the others to check each of them.
enum class ScalerKernel { Fastest, Avx2, Sse2, Plain };
void scaleScreen(const SDL_Surface& screen, SDL_Surface& target, int scale, bool turned, int x, int y,
                 ScalerKernel kernel = ScalerKernel::Fastest);
