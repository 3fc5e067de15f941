// Fuzz target: any bytes as a step file, read in full and header-only.
#include "MemoryFile.h"
#include "stepfiles/DwiReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    for (bool headerOnly : {false, true}) {
        SongInfo song;
        song.clearCharts();
        readDwi(song, file.path(), headerOnly);
    }
    return 0;
}
