/*
 * Builds a repeatable picture from a fixed noise seed, then encodes it and saves the bytes.
 */
#include "BannerArt.h"

#include <cstdio>
#include "common/JpegWriter.h"

std::vector<uint8_t> artwork(int width, int height) {
    std::vector<uint8_t> rgb;
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245 + 12345;
            const int grain = static_cast<int>(noise >> 28);
            // Grain is 0 to 15, so the XOR changes only the ramp's low four bits and stays within
            // a byte.
            rgb.push_back(static_cast<uint8_t>(x * 255 / width ^ grain));
            rgb.push_back(static_cast<uint8_t>(((x + y) / 12) % 2 ? 180 + grain : 60 + grain));
            rgb.push_back(static_cast<uint8_t>(y * 255 / height));
        }
    }
    return rgb;
}

bool writeJpeg(const std::string& path, int width, int height) {
    const std::string bytes = jpegBytes(width, height, artwork(width, height), JpegLook{});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first so that the file is closed even after a short write.
    return std::fclose(out) == 0 && written;
}

