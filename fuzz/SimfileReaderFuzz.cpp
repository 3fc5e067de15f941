// Fuzz target: any bytes as an SM and as an SSC step file, read in full and
// header-only; once through a file path too, as the game opens one.
#include "MemoryFile.h"
#include "stepfiles/SimfileReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool ssc : {false, true}) {
        for (bool headerOnly : {false, true}) {
            SongInfo song;
            song.clearCharts();
            readSimfileText(song, text, ssc, headerOnly);
        }
    }
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    SongInfo song;
    song.clearCharts();
    readSimfile(song, file.path(), false);
    return 0;
}
