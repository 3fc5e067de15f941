#include "SampleBuffer.h"

#include "platform/PlatformDevices.h"

#include <algorithm>
#include <cstdlib>

namespace {

// realloc, with the mixer kept off the feed's samples while they move.
int16_t* moveBlock(int16_t* block, size_t bytes, SampleFeed* feed) {
    if (!feed) return static_cast<int16_t*>(std::realloc(block, bytes));
    devices().lockFeed();
    auto* moved = static_cast<int16_t*>(std::realloc(block, bytes));
    if (moved) feed->samples = moved;
    devices().unlockFeed();
    return moved;
}

}  // namespace

SampleBuffer::SampleBuffer(int channels, uint64_t maxFrames) : channelCount(channels), maxFrames(maxFrames) {}

SampleBuffer::~SampleBuffer() { std::free(samples); }

bool SampleBuffer::reserve(uint64_t frames) {
    frames = std::min(frames, maxFrames);
    if (frames <= capacity) return true;
    const uint64_t bytes = frames * channelCount * sizeof(int16_t);
    if (bytes > SIZE_MAX) return false;
    // Memory not yet written is not touched here: no page is filled twice.
    auto* larger = moveBlock(samples, static_cast<size_t>(bytes), feed);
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

void SampleBuffer::commit(uint64_t frames) {
    used += frames;
    if (feed) feed->published.store(static_cast<uint32_t>(used), std::memory_order_release);
}

void SampleBuffer::share(SampleFeed* next) {
    feed = next;
    feed->channels = channelCount;
    feed->samples = samples;
    feed->published.store(static_cast<uint32_t>(used), std::memory_order_release);
}

int16_t* SampleBuffer::release(uint64_t& bytes) {
    bytes = used * channelCount * sizeof(int16_t);
    int16_t* block = samples;
    if (used < capacity && used > 0) {
        // Shrinking gives back what the declared length over-promised.
        if (auto* fitted = moveBlock(samples, static_cast<size_t>(bytes), feed)) block = fitted;
    }
    feed = nullptr;
    samples = nullptr;
    capacity = used = 0;
    return block;
}
