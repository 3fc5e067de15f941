// Decoded song audio as it grows: signed 16-bit interleaved frames in one
// block of memory that ends up as the mixer chunk's buffer, never longer
// than a given number of frames.
#pragma once

#include <cstddef>
#include <cstdint>

struct SampleFeed;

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
    void commit(uint64_t frames);
    // From now on the mixer may play these samples through feed (not
    // owned): every commit publishes the frames, and the block moves only
    // with the mixer's feed locked, the feed following it. The feed must
    // stop playing before the buffer is destroyed.
    void share(SampleFeed* feed);

    uint64_t frames() const { return used; }
    bool full() const { return used == maxFrames; }
    int channels() const { return channelCount; }
    // Hands the samples over in a block of exactly their size, allocated
    // with malloc: the caller frees it. The buffer is then empty; a feed
    // goes on playing the block handed over.
    int16_t* release(uint64_t& bytes);

private:
    int channelCount;
    uint64_t maxFrames;
    int16_t* samples = nullptr;  // owned, malloc'd
    uint64_t capacity = 0;       // frames
    uint64_t used = 0;           // frames
    SampleFeed* feed = nullptr;  // not owned: the mixer's view of the samples
};
