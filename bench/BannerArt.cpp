#include "BannerArt.h"

#include <cstdio>
#include <jpeglib.h>

std::vector<uint8_t> artwork(int width, int height) {
    std::vector<uint8_t> rgb;
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245 + 12345;
            const int grain = static_cast<int>(noise >> 28);
            rgb.push_back(static_cast<uint8_t>(x * 255 / width ^ grain));
            rgb.push_back(static_cast<uint8_t>(((x + y) / 12) % 2 ? 180 + grain : 60 + grain));
            rgb.push_back(static_cast<uint8_t>(y * 255 / height));
        }
    }
    return rgb;
}

bool writeJpeg(const std::string& path, int width, int height) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::vector<uint8_t> rgb = artwork(width, height);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

