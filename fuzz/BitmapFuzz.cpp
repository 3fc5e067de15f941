// Fuzz target: any bytes as a bitmap under "./res", loaded, keyed and drawn
// onto the screen of the dummy video driver as the scenes do.
#include "MemoryFile.h"
#include "surfaces/KivSurface.h"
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
    if (!picture.load(file.path())) return 0;
    picture.setColorKey(0, 255, 0);
    SDL_BlitSurface(picture.surface, nullptr, Screen, nullptr);
    return 0;
}
