// Decoded song audio as it grows: signed 16-bit interleaved frames in one
// block of memory that ends up as the mixer chunk's buffer, never longer
// than a given number of frames.
#pragma once

#include <cstddef>
#include <cstdint>

class SampleBuffer {
public:
    SampleBuffer(int channels, uint64_t maxFrames);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Sets aside room for this many frames in all (at most the limit);
    // false when memory is short.
    bool reserve(uint64_t frames);
    // Where the next frames go, with room for up to wanted of them (fewer at
    // the limit: count says how many). nullptr when memory is short.
    int16_t* room(uint64_t wanted, uint64_t& count);
    void commit(uint64_t frames) { used += frames; }

    uint64_t frames() const { return used; }
    bool full() const { return used == maxFrames; }
    int channels() const { return channelCount; }
    // Hands the samples over in a block of exactly their size, allocated
    // with malloc: the caller frees it. The buffer is then empty.
    int16_t* release(uint64_t& bytes);

private:
    int channelCount;
    uint64_t maxFrames;
    int16_t* samples = nullptr;  // owned, malloc'd
    uint64_t capacity = 0;       // frames
    uint64_t used = 0;           // frames
};
