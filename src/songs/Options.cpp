/*
 * Keeps the sound volume between runs in a five-byte file: two little-endian 16-bit words, then
 * one volume byte. Reading applies that byte to channels and music alike; writing takes it from
 * the channel volume alone.
 */
#include "Options.h"

#include "platform/Platform.h"
#include "platform/PlatformDevices.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr uint16_t OptionsMarker = 255;
constexpr uint16_t OptionsVersion = 1;

// Low byte first whatever the machine's byte order: 255 is written as ff 00.
void writeLittle16(FILE* file, uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xff),
                                    static_cast<unsigned char>(value >> 8)};
    fwrite(bytes, 1, 2, file);
}
}  // namespace

bool readOptions() {
    FILE* file = fopen(OptionsPath, "rb");
    if (!file) return false;
    unsigned char bytes[5];
    const bool whole = fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    fclose(file);
    // A file shorter than its five bytes leaves the volumes as they are.
    if (!whole) return false;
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
    // Mode "wb" empties the file at once, so the mixer check has to come first.
    FILE* file = fopen(OptionsPath, "wb");
    if (!file) return false;
    writeLittle16(file, OptionsMarker);
    writeLittle16(file, OptionsVersion);
    const uint8_t volume = static_cast<uint8_t>(channelVolume(-1));
    logf("vol=%d\n", volume);
    fputc(volume, file);
    // Buffered bytes may reach the disk only here, so the close decides success.
    return fclose(file) == 0;
}
