// Fuzz target: any bytes as the settings file, read, then given a new
// offset (which rewrites the file, keeping its other lines) and read again.
#include "ResourceFolder.h"
#include "songs/Settings.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResourceFolder folder(SettingsPath);
    if (!folder.input.fill(data, size)) return 0;
    readSettings();
    writeAudioOffset(-MaxAudioOffsetMs / 2);
    readSettings();
    return 0;
}
