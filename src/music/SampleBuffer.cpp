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

SampleBuffer::SampleBuffer(int channels, uint64_t maxFrames, uint32_t ring)
    : channelCount(channels), maxFrames(maxFrames) {
    samples = static_cast<int16_t*>(std::malloc(static_cast<size_t>(ring) * channels * sizeof(int16_t)));
    if (samples) {
        ringFrames = ring;
        capacity = ring;
    }
}

bool SampleBuffer::waiting() const {
    if (!isRing()) return false;
    const uint32_t played = feed ? feed->played.load(std::memory_order_acquire) : 0;
    return used - played >= ringFrames;
}

SampleBuffer::~SampleBuffer() { std::free(samples); }

bool SampleBuffer::reserve(uint64_t frames) {
    if (isRing()) return true;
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
    if (isRing()) {
        // The frames the mixer has taken are free again; what it has still
        // to play is not written over.
        const uint32_t played = feed ? feed->played.load(std::memory_order_acquire) : 0;
        const uint64_t pending = used - played;
        const uint64_t at = used % ringFrames;
        count = std::min({count, ringFrames - std::min<uint64_t>(pending, ringFrames), ringFrames - at});
        return samples + at * channelCount;
    }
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
    feed->capacity = ringFrames;
    feed->published.store(static_cast<uint32_t>(used), std::memory_order_release);
}

int16_t* SampleBuffer::release(uint64_t& bytes) {
    if (isRing()) {
        bytes = 0;
        return nullptr;
    }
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
