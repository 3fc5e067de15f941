// Fuzz target: any bytes as a step file, read in full and header-only.
#include "songs/DwiReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/steplane-fuzz-" + std::to_string(getpid()) + ".dwi";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    for (bool headerOnly : {false, true}) {
        SongInfo song;
        song.clearCharts();
        readDwi(song, path, headerOnly);
    }
    return 0;
}
