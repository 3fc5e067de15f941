// The music at path decoded for play into a ring of a second, the mixer's
// part played by hand: each round decodes more than the mixer takes, so
// the ring fills and the decode waits with a packet half picked.
#pragma once

#include "music/MusicStream.h"

#include <algorithm>
#include <cstdint>
#include <string>

inline void playThroughRing(const std::string& path) {
    std::unique_ptr<MusicStream> stream = MusicStream::open(path, 1000);
    if (!stream) return;
    SampleFeed& feed = stream->feed();
    // A stream never stops giving frames without ending; the bound only
    // keeps a fault from hanging the run.
    for (int round = 0; round < 1 << 20 && (!stream->finished() || feed.played < feed.published); ++round) {
        stream->decode(stream->framesIn(400));
        const uint32_t ahead = feed.published - feed.played;
        if (ahead > feed.capacity) __builtin_trap();
        feed.played += std::min<uint32_t>(ahead, static_cast<uint32_t>(stream->framesIn(300)));
    }
}
