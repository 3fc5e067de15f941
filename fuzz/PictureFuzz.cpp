// Fuzz target: any bytes as a picture file, read, checked and scaled into
// a banner's box in the format of the dummy video driver's screen, at once
// and a slice at a time.
#include "MemoryFile.h"
#include "surfaces/PictureFile.h"
#include "surfaces/PictureLoad.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!initPlatform()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    KivSurface picture;
    if (loadFittedPicture(file.path(), 256, 80, picture) == PictureProblem::None) {
        SDL_BlitSurface(picture.surface, nullptr, Screen, nullptr);
    }
    PictureLoad load(file.path(), 256, 80, 512);
    while (load.step()) {
    }
    KivSurface sliced;
    if (load.takePicture(sliced)) SDL_BlitSurface(sliced.surface, nullptr, Screen, nullptr);
    return 0;
}
