// Checks a decoded song against the samples of its source: the mixer's
// output frame j is taken from source frame floor(j × source rate ÷ 22050).
#pragma once

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Output frames of a song of sourceFrames at sourceRate: every frame at
// 22050 Hz whose source frame exists.
inline uint64_t pickedFrameCount(uint64_t sourceFrames, long sourceRate) {
    return (sourceFrames * 22050 + sourceRate - 1) / sourceRate;
}

// How many samples of chunk (outChannels, 22050 Hz) differ from the source
// frames (interleaved, channels, sourceRate) they should have been taken from.
inline uint64_t misPickedSamples(const Mix_Chunk& chunk, int outChannels, const std::vector<int16_t>& source,
                                 int channels, long sourceRate) {
    const uint64_t outFrames = chunk.alen / 2 / outChannels;
    const auto* out = reinterpret_cast<const int16_t*>(chunk.abuf);
    uint64_t mismatches = 0;
    for (uint64_t j = 0; j < outFrames; ++j) {
        const uint64_t from = j * sourceRate / 22050;
        for (int c = 0; c < outChannels; ++c) {
            mismatches += out[j * outChannels + c] != source[from * channels + std::min(c, channels - 1)];
        }
    }
    return mismatches;
}
