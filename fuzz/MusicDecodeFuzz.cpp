// Fuzz target: any bytes as a song's Ogg Vorbis music, decoded whole for
// the game's mixer format (22050 Hz mono, from the simulated devices) and
// into the ring the game plays from, and timed from its headers as the
// checker times it.
#include "MemoryFile.h"
#include "RingPlay.h"
#include "simulation/SimulatedDevices.h"
#include "music/MusicDecoder.h"
#include "music/MusicLength.h"
#include "charts/SongInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SimulatedDevices machine;
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    SongInfo song;
    song.musicPath = file.path();
    decodeMusic(song);
    freeMusic(song);
    // The game's way: played as it is decoded, a few seconds ahead.
    playThroughRing(file.path());
    // The checker's way to the same length: read from the headers alone.
    probeMusicMs(file.path());
    return 0;
}
