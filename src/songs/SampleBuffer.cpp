#include "SampleBuffer.h"

#include <algorithm>
#include <cstdlib>

SampleBuffer::SampleBuffer(int channels, uint64_t maxFrames) : channelCount(channels), maxFrames(maxFrames) {}

SampleBuffer::~SampleBuffer() { std::free(samples); }

bool SampleBuffer::reserve(uint64_t frames) {
    frames = std::min(frames, maxFrames);
    if (frames <= capacity) return true;
    const uint64_t bytes = frames * channelCount * sizeof(int16_t);
    if (bytes > SIZE_MAX) return false;
    // Memory not yet written is not touched here: no page is filled twice.
    auto* larger = static_cast<int16_t*>(std::realloc(samples, static_cast<size_t>(bytes)));
    if (!larger) return false;
    samples = larger;
    capacity = frames;
    return true;
}

int16_t* SampleBuffer::room(uint64_t wanted, uint64_t& count) {
    count = std::min(wanted, maxFrames - used);
    if (used + count > capacity) {
        // Half as much again as there is, so that growing stays linear.
        const uint64_t grown = std::max(used + count, capacity + capacity / 2 + 1024);
        if (!reserve(grown) && !reserve(used + count)) return nullptr;
    }
    return samples + used * channelCount;
}

int16_t* SampleBuffer::release(uint64_t& bytes) {
    bytes = used * channelCount * sizeof(int16_t);
    int16_t* block = samples;
    if (used < capacity && used > 0) {
        // Shrinking gives back what the declared length over-promised.
        if (auto* fitted = static_cast<int16_t*>(std::realloc(samples, static_cast<size_t>(bytes)))) block = fitted;
    }
    samples = nullptr;
    capacity = used = 0;
    return block;
}
