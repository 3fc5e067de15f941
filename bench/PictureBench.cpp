// What loading a banner costs: a 256x80 PNG shown at its own size and a
// 418x164 JPEG shrunk into the same 256x80 box, each read, decoded, scaled
// and put in the screen's format by loadFittedPicture. The instructions
// between the marks are counted from outside (bench/arm.sh's qemu plugin,
// or callgrind's --dump-before=steplane_count_mark on the desktop):
//
//   bench-pictures      marks "png-read", "jpeg-read", "png", "jpeg" and "end",
//                       each printed as it is passed: from each "-read" mark
//                       the file is only read and decoded (readPicture),
//                       from the next one also scaled and converted
#include "common/PngWriter.h"
#include "platform/Platform.h"
#include "surfaces/PictureFile.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <unistd.h>
#include <vector>

// The counter looks for this function by name: every entry is a mark.
extern "C" __attribute__((noinline)) void steplane_count_mark(const char* name) {
    asm volatile("" : : "r"(name) : "memory");
}

namespace {

void mark(const char* name) {
    std::printf("mark %s\n", name);
    std::fflush(stdout);
    steplane_count_mark(name);
}

// A banner-like picture: gradients, bands and a little texture, which
// compress about as real artwork does.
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

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("STEPLANE_FRAMEBUFFER", "", 1);
    setenv("STEPLANE_GPIO_DEVICE", "", 1);
    if (!initPlatform()) return 1;
    char folder[] = "/tmp/bench-pictures-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string png = std::string(folder) + "/banner.png", jpeg = std::string(folder) + "/banner.jpg";
    if (!writePng(png, 256, 80, artwork(256, 80)) || !writeJpeg(jpeg, 418, 164)) return 1;
    SDL_Surface* decoded = nullptr;
    mark("png-read");
    const bool pngRead = readPicture(png, decoded) == PictureProblem::None;
    SDL_FreeSurface(decoded);
    mark("jpeg-read");
    const bool jpegRead = readPicture(jpeg, decoded) == PictureProblem::None;
    SDL_FreeSurface(decoded);
    KivSurface banner;
    mark("png");
    const bool pngLoaded = loadFittedPicture(png, 256, 80, banner) == PictureProblem::None;
    const int pngWidth = banner.surface ? banner.surface->w : 0;
    mark("jpeg");
    const bool jpegLoaded = loadFittedPicture(jpeg, 256, 80, banner) == PictureProblem::None;
    mark("end");
    std::printf("png %s %dx80, jpeg %s %dx%d\n", pngLoaded ? "loaded" : "failed", pngWidth,
                jpegLoaded ? "loaded" : "failed", banner.surface ? banner.surface->w : 0,
                banner.surface ? banner.surface->h : 0);
    banner.free();
    unlink(png.c_str());
    unlink(jpeg.c_str());
    rmdir(folder);
    shutdownPlatform();
    return pngRead && jpegRead && pngLoaded && jpegLoaded ? 0 : 1;
}
