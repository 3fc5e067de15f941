// Song samples handed to the mixer while they are still being decoded: the
// decoder writes frames and then publishes them, the mixer's thread plays
// only what is published, so the two never touch the same frames at once.
#pragma once

#include <atomic>
#include <cstdint>

struct SampleFeed {
    // Interleaved 16-bit frames in the mixer's format. Not owned: the
    // decoder's buffer, later the song's chunk. It moves only between
    // lockFeed and unlockFeed, so the mixer never reads a block given back.
    const int16_t* samples = nullptr;
    int channels = 1;
    // Counts of frames in 32 bits: lock-free on the handheld's ARM, and a
    // song is at most 20 minutes (57.6 M frames at 48 kHz).
    std::atomic<uint32_t> published{0};  // frames written and free to play
    std::atomic<bool> complete{false};   // no frame will follow the published ones
    std::atomic<uint32_t> played{0};     // frames the mixer has taken
    std::atomic<bool> held{false};       // the mixer plays silence and takes none
    std::atomic<int> volume{128};        // the chunk's volume, 0 to 128
};
