// Fuzz target: any bytes as a song's MP3 music, decoded whole for the
// game's mixer format (22050 Hz mono, from the simulated devices) and into
// the ring the game plays from, and timed from its headers as the checker
// times it. The
// decoder goes by the ".mp3" extension, so the input is linked under
// that name.
#include "ResourceFolder.h"
#include "RingPlay.h"
#include "simulation/SimulatedDevices.h"
#include "music/MusicDecoder.h"
#include "music/MusicLength.h"
#include "charts/SongInfo.h"

#include <cstdint>

namespace {
constexpr const char* MusicName = "music.mp3";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SimulatedDevices machine;
    static ResourceFolder folder(MusicName);
    if (!folder.input.fill(data, size)) return 0;
    SongInfo song;
    song.musicPath = MusicName;
    decodeMusic(song);
    freeMusic(song);
    // The game's way: played as it is decoded, a few seconds ahead.
    playThroughRing(MusicName);
    // The checker's way to the same length: read from the headers alone.
    probeMusicMs(MusicName);
    return 0;
}
