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
#include "BannerArt.h"
#include "common/PngWriter.h"
#include "platform/Platform.h"
#include "surfaces/PictureFile.h"

#include <cstdio>
#include <cstdlib>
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
