// Writes 8-bit RGB pictures as PNG files (for the README's screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb: width x height pixels of three bytes each, rows from the top.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
