#include "Options.h"

#include "storage/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/PlatformDevices.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
constexpr uint16_t OptionsMarker = 255;
constexpr uint16_t OptionsVersion = 1;

void appendLittle16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xff));
    bytes.push_back(static_cast<char>(value >> 8));
}
}  // namespace

bool readOptions() {
    FILE* file = openStoredFile(OptionsPath);
    if (!file) {
        // None at all is a first start; a fifo or folder in its place is not ours either.
        if (errno != ENOENT) logf("%s is not an options file: default volume\n", OptionsPath);
        return false;
    }
    // Exactly the five bytes writeOptions writes: anything else is not ours.
    unsigned char bytes[6] = {};
    const size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    const uint16_t marker = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const uint16_t version = static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
    if (got != 5 || marker != OptionsMarker || version != OptionsVersion) {
        logf("%s is not an options file: default volume\n", OptionsPath);
        return false;
    }
    const int volume = bytes[4];
    channelVolume(volume);
    musicVolume(volume);
    logf("vol=%d\n", volume);
    return true;
}

bool writeOptions() {
    // Without an open mixer every volume reads 0: the stored volume stays.
    int frequency = 0, channels = 0;
    if (!devices().querySpec(&frequency, &channels)) return false;
    std::string bytes;
    appendLittle16(bytes, OptionsMarker);
    appendLittle16(bytes, OptionsVersion);
    const uint8_t volume = static_cast<uint8_t>(channelVolume(-1));
    bytes.push_back(static_cast<char>(volume));
    std::string problem;
    if (!replaceFile(OptionsPath, bytes, &problem)) {
        // A folder that takes no file is what the player can mend: say it so.
        const bool readOnly = problem == fileProblem(EROFS) || problem == fileProblem(EACCES);
        logf("could not keep the volume: %s\n", readOnly ? "res/ is read-only" : problem.c_str());
        return false;
    }
    logf("vol=%d\n", volume);
    return true;
}
