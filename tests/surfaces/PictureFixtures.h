// PNG and JPEG files made here for the picture tests, and their pixels
// read back.
#pragma once

#include "surfaces/PictureFile.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
};

// A PNG chunk of the given type appended to out, with its length and check sum.
void chunk(std::string& out, const std::string& type, const std::string& data);
// A PNG of 8-bit samples: colour type 2 (RGB), 3 (palette) or 6 (RGBA);
// samples holds each row's bytes, rows from the top. extra chunks
// (PLTE, tRNS) go before the data; interlaced, the data is in Adam7's passes.
std::string pngBytes(uint32_t width, uint32_t height, int colourType, const std::vector<uint8_t>& samples,
                     const std::string& extra = "", bool interlaced = false);
std::vector<uint8_t> rgbSamples(int width, int height, const std::function<Rgb(int, int)>& colour);
// A JPEG by libjpeg's compressor, quality 95: no chroma subsampling, or
// the usual 2x2; progressive when asked.
std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour, bool subsampled = false,
                      bool progressive = false);
Rgb pixelAt(const SDL_Surface* surface, int x, int y);
// The colour as the 5-6-5 screen keeps it, read back as SDL reads it.
Rgb as565(Rgb c);
void expectColour(Rgb expected, Rgb got, int tolerance, const std::string& where);
// Four quarters: red, green / blue, white.
Rgb quarter(int x, int y, int width, int height);

// Files every picture load refuses, each with its reason.
struct RefusedPicture {
    const char* what;
    std::string bytes;
    PictureProblem problem;
};
std::vector<RefusedPicture> refusedPictures();
