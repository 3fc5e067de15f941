// Turns decoded 16-bit audio into the mixer's rate and channel count by
// picking frames: output frame j is source frame floor(j × sourceRate /
// outputRate), counted across the whole stream, and output channel c is
// source channel c (the last source channel when there are fewer). Fed
// block by block by the song decoders.
//
// At a practice rate other than the normal one the music is resampled as
// well: output frame j lies at source position j × sourceRate × rate /
// outputRate (a fixed-point position, 32 bits of fraction), between two
// source frames, which are mixed by how near it lies to each; the last
// frame of a block is kept for the next, so a seam between blocks sounds
// as none.
#pragma once

#include "PracticeRate.h"
#include "SampleBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FramePicker {
public:
    // Rates in Hz and channel counts, all above 0; the output ones are the
    // channels of the buffer appended to.
    FramePicker(uint32_t sourceRate, int sourceChannels, uint32_t outputRate, int outputChannels,
                PracticeRate rate = PracticeRate());

    // Picks from count interleaved source frames and appends to out. False
    // when out is full and frames of this block were left unpicked.
    bool append(const int16_t* frames, size_t count, SampleBuffer& out);

    // floor(sourceFrames × outputRate / sourceRate), or cap when that is
    // larger; exact in 64 bits.
    static uint64_t outputFramesOf(uint64_t sourceFrames, uint32_t sourceRate, uint32_t outputRate, uint64_t cap);

private:
    // Picks into out from the block until either ends; returns frames written.
    size_t pick(const int16_t* frames, size_t count, int16_t* out, size_t room);
    // The same at a practice rate: appends what lies within the block.
    bool appendResampled(const int16_t* frames, size_t count, SampleBuffer& out);
    size_t resample(const int16_t* frames, size_t count, int16_t* out, size_t room);

    int sourceChannels;
    int outputChannels;
    uint32_t sourceRate;
    uint32_t outputRate;
    uint64_t wholeStep;      // source frames per output frame, whole part
    uint32_t fractionStep;   // and the remainder, in 1/outputRate of a frame
    uint64_t next = 0;       // next source frame to pick, from the block's start
    uint32_t fraction = 0;   // accumulated remainder, below outputRate

    // Resampling at a practice rate (rate not normal).
    PracticeRate rate;
    uint64_t positionWhole = 0;     // source frames per output frame, whole part
    uint32_t positionFraction = 0;  // and the rest, in 2^-32 of a frame
    int64_t at = 0;                 // the source frame before the position, from the block's start (-1: held)
    uint32_t phase = 0;             // how far past it the position lies, in 2^-32 of a frame
    std::vector<int16_t> held;      // the last frame of the block before
};
