/*
 * Compresses an RGB picture in memory with libjpeg: the settings are filled in first, then the
 * rows go in one at a time, and the finished bytes are copied into a string.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::string jpegBytes(int width, int height, const std::vector<uint8_t>& rgb, const JpegLook& look) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, look.quality, TRUE);
    if (!look.subsampled) {
        // Must follow jpeg_set_defaults, which gives luma factors of 2 x 2; with 1 x 1 throughout,
        // the colour keeps full resolution.
        for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    }
    if (look.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg leaves the buffer to the caller even after the destroy, so it is copied before being
    // freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}
