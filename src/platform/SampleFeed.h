// Song samples handed to the mixer while they are still being decoded: the
// decoder writes frames and then publishes them, the mixer's thread plays
// only what is published, so the two never touch the same frames at once.
// The block may be a ring: frame n lies at n modulo its capacity, and the
// decoder writes over a frame only once the mixer has taken it.
#pragma once

#include <atomic>
#include <cstdint>

struct SampleFeed {
    // Interleaved 16-bit frames in the mixer's format. Not owned: the
    // decoder's buffer, or a whole song's chunk. A block that grows moves
    // only between lockFeed and unlockFeed, so the mixer never reads a block
    // given back.
    const int16_t* samples = nullptr;
    int channels = 1;
    // Frames the block holds; frame n is at n % capacity. 0: as many as are
    // published (a block that only grows).
    uint32_t capacity = 0;
    // Counts of frames in 32 bits: lock-free on the handheld's ARM, and a
    // song is at most 20 minutes (57.6 M frames at 48 kHz).
    std::atomic<uint32_t> published{0};  // frames written and free to play
    std::atomic<bool> complete{false};   // no frame will follow the published ones
    std::atomic<uint32_t> played{0};     // frames the mixer has taken
    std::atomic<bool> held{false};       // the mixer plays silence and takes none
    std::atomic<int> volume{128};        // the chunk's volume, 0 to 128

    // What the mixer's last buffer that took frames saw: the frames played
    // after it and the ticks when it was filled, written by the mixer's
    // thread under a sequence count (odd while it writes), so that the two
    // are read as one pair (readStamp).
    std::atomic<uint32_t> stampSequence{0};
    std::atomic<uint32_t> stampPlayed{0};
    std::atomic<uint32_t> stampTicks{0};
    std::atomic<bool> stamped{false};  // a buffer has taken frames since the feed began
    // Frames of each buffer the mixer fills, as the device's callback asks for them.
    std::atomic<uint32_t> bufferFrames{0};

    // Called by the mixer's thread only.
    void stamp(uint32_t playedAfter, uint32_t ticks) {
        const uint32_t sequence = stampSequence.load(std::memory_order_relaxed);
        stampSequence.store(sequence + 1);
        stampPlayed.store(playedAfter);
        stampTicks.store(ticks);
        stampSequence.store(sequence + 2);
        stamped.store(true);
    }
    // The last stamp as one pair; false when none was made yet, or when the
    // mixer's thread was writing it (the caller keeps the one it read last:
    // on one core, waiting for the writer could last a whole time slice).
    bool readStamp(uint32_t& playedAfter, uint32_t& ticks) const {
        if (!stamped.load()) return false;
        for (int tries = 0; tries < 4; ++tries) {
            const uint32_t before = stampSequence.load();
            playedAfter = stampPlayed.load();
            ticks = stampTicks.load();
            if (before % 2 == 0 && stampSequence.load() == before) return true;
        }
        return false;
    }
};
