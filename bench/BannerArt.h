// Banner-like pictures for the benchmarks: gradients, bands and a little
// texture, which compress about as real artwork does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// width x height RGB pixels, three bytes each, rows from the top.
std::vector<uint8_t> artwork(int width, int height);
// The artwork as a JPEG of quality 90, libjpeg's usual 2x2 colour.
bool writeJpeg(const std::string& path, int width, int height);
