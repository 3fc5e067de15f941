// Decoded song audio: signed 16-bit interleaved frames, never more than a
// given number of frames in all. Either one block of memory that grows and
// ends up as the mixer chunk's buffer, or a ring of a fixed number of
// frames that the mixer plays from while the decoder writes ahead of it,
// over frames already played.
#pragma once

#include <cstddef>
#include <cstdint>

struct SampleFeed;

class SampleBuffer {
public:
    SampleBuffer(int channels, uint64_t maxFrames);
    // A ring of ringFrames (above 0), allocated at once.
    SampleBuffer(int channels, uint64_t maxFrames, uint32_t ringFrames);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Sets aside room for this many frames in all (at most the limit);
    // false when memory is short.
    bool reserve(uint64_t frames);
    // Where the next frames go, with room for up to wanted of them (fewer at
    // the limit, or, in a ring, before the frames the mixer has still to
    // play or the ring's end: count says how many). nullptr when memory is short.
    int16_t* room(uint64_t wanted, uint64_t& count);
    void commit(uint64_t frames);
    // From now on the mixer may play these samples through feed (not
    // owned): every commit publishes the frames, and the block moves only
    // with the mixer's feed locked, the feed following it. The feed must
    // stop playing before the buffer is destroyed.
    void share(SampleFeed* feed);

    // Frames written so far (a ring's included, long overwritten).
    uint64_t frames() const { return used; }
    bool full() const { return used == maxFrames; }
    bool isRing() const { return ringFrames != 0; }
    // A ring whose every frame is still to be played: nothing more fits now.
    bool waiting() const;
    int channels() const { return channelCount; }
    // Hands the samples over in a block of exactly their size, allocated
    // with malloc: the caller frees it. The buffer is then empty; a feed
    // goes on playing the block handed over. A ring hands over nothing.
    int16_t* release(uint64_t& bytes);

private:
    int channelCount;
    uint64_t maxFrames;
    int16_t* samples = nullptr;  // owned, malloc'd
    uint64_t capacity = 0;       // frames
    uint64_t used = 0;           // frames
    uint32_t ringFrames = 0;     // 0: the block grows
    SampleFeed* feed = nullptr;  // not owned: the mixer's view of the samples
};
