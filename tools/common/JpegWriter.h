// Writes 8-bit RGB pictures as JPEG bytes, for the picture tests, the fuzz
// seeds and the banner benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JpegLook {
    int quality = 90;
    bool subsampled = true;   // the colour at half resolution, as most JPEGs have it
    bool progressive = false;
};

// rgb: width x height pixels of three bytes each, rows from the top.
std::string jpegBytes(int width, int height, const std::vector<uint8_t>& rgb, const JpegLook& look);
