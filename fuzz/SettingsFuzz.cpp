// Fuzz target: any bytes as the settings file, read, then given a new
// offset and the options read (each replacing the file, keeping its other
// lines) and read again.
#include "ResourceFolder.h"
#include "library/Settings.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResourceFolder folder(SettingsPath);
    if (!folder.input.fill(data, size)) return 0;
    PlayerOptions options;
    readSettings(options);
    writeAudioOffset(-MaxAudioOffsetMs / 2);
    writePlayerOptions(options);
    readSettings(options);
    // The write replaced the link to the input with a file of its own.
    std::error_code ignored;
    std::filesystem::remove(SettingsPath, ignored);
    std::filesystem::create_symlink(folder.input.path(), SettingsPath, ignored);
    return 0;
}
