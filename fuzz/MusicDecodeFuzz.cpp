// Fuzz target: any bytes as a song's Ogg Vorbis music, decoded whole for
// the game's mixer format (22050 Hz mono, from the simulated devices).
#include "MemoryFile.h"
#include "platform/SimulatedDevices.h"
#include "songs/MusicDecoder.h"
#include "songs/SongInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SimulatedDevices machine;
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    SongInfo song;
    song.musicPath = file.path();
    decodeMusic(song);
    freeMusic(song);
    return 0;
}
