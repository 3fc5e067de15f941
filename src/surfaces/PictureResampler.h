// The box filter of resamplePicture fed one source row at a time, for a
// picture that is decoded a few rows a frame: the same pixels as the whole
// picture resampled at once.
#pragma once

#include "PictureFit.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <vector>

class PictureResampler {
public:
    // For a sourceWidth x sourceHeight picture shrunk or stretched to size,
    // in format (the 16-bit 5-6-5 layout when nullptr); both sides at least 1.
    PictureResampler(int sourceWidth, int sourceHeight, PictureSize size, const SDL_PixelFormat* format);
    ~PictureResampler();
    PictureResampler(const PictureResampler&) = delete;
    PictureResampler& operator=(const PictureResampler&) = delete;

    // The next source row, top first: sourceWidth 0x00RRGGBB pixels. Rows
    // past the picture's height are ignored.
    void addRow(const uint32_t* row);
    int rowsAdded() const { return added; }
    // After the last row, the picture in its format, owned by the caller;
    // nullptr when memory ran out (or rows are missing). Called once.
    SDL_Surface* finish();

private:
    // The source pixels one output pixel covers along one axis, with weights
    // in 256ths that add up to 256 exactly.
    struct Taps {
        std::vector<int> first;  // per output pixel, the first source pixel
        std::vector<int> count;  // how many follow from it
        std::vector<int> start;  // where its weights begin in weight
        std::vector<uint32_t> weight;
    };
    static Taps tapsFor(int in, int out);

    int sourceWidth, sourceHeight;
    PictureSize size;
    const SDL_PixelFormat* format;  // not owned: the screen's, or nullptr
    bool sixteen;
    uint32_t rMask, gMask, bMask;
    int added = 0;
    // At its own size in 16 bits (the usual banner in the usual strip) each
    // row goes straight into the picture, in the screen's format.
    SDL_Surface* direct = nullptr;  // owned until finish
    Taps across, down;
    std::vector<uint32_t> narrowed, redBlue, green;
    int firstOutput = 0;
};
