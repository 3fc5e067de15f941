/*
 * Converts interleaved 16-bit samples to another rate and channel count by picking source frames,
 * without interpolating or filtering. append takes one block at a time and calls pick for as many
 * stretches as the output buffer grants. The position, next and fraction, is kept between calls,
 * so a stream cut into blocks gives the same frames as one long block. pick needs next to be at
 * most count, which append's loop ensures.
 */
#include "FramePicker.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The source distance between two output frames: whole frames plus fraction / outputRate of one,
// with fraction below outputRate.
struct Stepping {
    uint64_t whole;
    uint32_t fraction;
    uint32_t outputRate;
};

// The picking loop; channel counts given as template arguments let the
// compiler unroll the common mono and stereo cases (0: taken at run time).
template <int FixedSource, int FixedOutput>
size_t pickFrames(const int16_t* in, size_t count, int16_t* out, size_t room, const Stepping& step,
                  uint64_t& next, uint32_t& fraction, int runtimeSource, int runtimeOutput) {
    const int sourceChannels = FixedSource ? FixedSource : runtimeSource;
    const int outputChannels = FixedOutput ? FixedOutput : runtimeOutput;
    uint64_t at = next;
    uint32_t carry = fraction;
    size_t written = 0;
    while (at < count && written < room) {
        const int16_t* frame = in + at * sourceChannels;
        // Output channels beyond the source's repeat its last one, so mono fills both sides;
        // surplus source channels are dropped, not mixed in.
        for (int c = 0; c < outputChannels; ++c) out[c] = frame[c < sourceChannels ? c : sourceChannels - 1];
        out += outputChannels;
        ++written;
        at += step.whole;
        carry += step.fraction;
        // Both terms are below outputRate, so one subtraction is enough. From 44100 to 32000 Hz
        // the step is 1 and 12100/32000: the carry runs 12100, 24200, 36300, the last wrapping to
        // 4300, and frames 0, 1, 2, 4 are picked.
        if (carry >= step.outputRate) {
            carry -= step.outputRate;
            ++at;
        }
    }
    next = at;
    fraction = carry;
    return written;
}

// The same when the rates divide evenly (44100 Hz into 22050 Hz, say): a
// fixed stride through the source, and the count known before the loop.
template <int FixedSource, int FixedOutput>
size_t pickStrided(const int16_t* in, size_t count, int16_t* out, size_t room, uint64_t stride, uint64_t& next,
                   int runtimeSource, int runtimeOutput) {
    const int sourceChannels = FixedSource ? FixedSource : runtimeSource;
    const int outputChannels = FixedOutput ? FixedOutput : runtimeOutput;
    // Rounded up, as a last partial stride still holds a frame: count 10, next 1 and stride 2 give
    // 5 frames (1 to 9), leaving next at 11, one frame into the following block.
    const size_t picked = static_cast<size_t>(std::min<uint64_t>(room, (count - next + stride - 1) / stride));
    const int16_t* frame = in + next * sourceChannels;
    const size_t step = static_cast<size_t>(stride) * sourceChannels;
    for (size_t i = 0; i < picked; ++i) {
        for (int c = 0; c < outputChannels; ++c) out[c] = frame[c < sourceChannels ? c : sourceChannels - 1];
        out += outputChannels;
        frame += step;
    }
    next += picked * stride;
    return picked;
}

template <int FixedSource, int FixedOutput>
size_t pickAny(const int16_t* in, size_t count, int16_t* out, size_t room, const Stepping& step, uint64_t& next,
               uint32_t& fraction, int runtimeSource, int runtimeOutput) {
    if (step.fraction == 0) {
        return pickStrided<FixedSource, FixedOutput>(in, count, out, room, step.whole, next, runtimeSource,
                                                     runtimeOutput);
    }
    return pickFrames<FixedSource, FixedOutput>(in, count, out, room, step, next, fraction, runtimeSource,
                                                runtimeOutput);
}

}  // namespace

FramePicker::FramePicker(uint32_t sourceRate, int sourceChannels, uint32_t outputRate, int outputChannels)
    : sourceChannels(sourceChannels), outputChannels(outputChannels), sourceRate(sourceRate),
      outputRate(outputRate), wholeStep(sourceRate / outputRate), fractionStep(sourceRate % outputRate) {}

uint64_t FramePicker::outputFramesOf(uint64_t sourceFrames, uint32_t sourceRate, uint32_t outputRate,
                                     uint64_t cap) {
    // Whole seconds of source and what is left, so no product passes 64 bits.
    const uint64_t seconds = sourceFrames / sourceRate;
    const uint64_t rest = sourceFrames % sourceRate * outputRate / sourceRate;
    // Tested by division before multiplying, so whole below can't pass cap. For 100000 frames from
    // 44100 to 32000 Hz: 2 seconds give 64000, the remaining 11800 frames give 8562, in all 72562.
    if (seconds > cap / outputRate) return cap;
    const uint64_t whole = seconds * outputRate;
    return rest > cap - whole ? cap : whole + rest;
}

size_t FramePicker::pick(const int16_t* frames, size_t count, int16_t* out, size_t room) {
    if (wholeStep == 1 && fractionStep == 0 && sourceChannels == outputChannels) {
        // Same rate and layout: the block is the output.
        const size_t copied = std::min<uint64_t>(count - next, room);
        std::memcpy(out, frames + next * sourceChannels, copied * sourceChannels * sizeof(int16_t));
        next += copied;
        return copied;
    }
    const Stepping step{wholeStep, fractionStep, outputRate};
    if (sourceChannels <= 2 && outputChannels <= 2) {
        // The key is two bits, source then output: mono to stereo is 1, stereo to mono is 2.
        switch ((sourceChannels - 1) * 2 + (outputChannels - 1)) {
        case 0: return pickAny<1, 1>(frames, count, out, room, step, next, fraction, 0, 0);
        case 1: return pickAny<1, 2>(frames, count, out, room, step, next, fraction, 0, 0);
        case 2: return pickAny<2, 1>(frames, count, out, room, step, next, fraction, 0, 0);
        default: return pickAny<2, 2>(frames, count, out, room, step, next, fraction, 0, 0);
        }
    }
    return pickAny<0, 0>(frames, count, out, room, step, next, fraction, sourceChannels, outputChannels);
}

bool FramePicker::append(const int16_t* frames, size_t count, SampleBuffer& out) {
    while (next < count) {
        // The estimate rounds down, so one more frame covers a partial step; the cap of one below
        // the maximum keeps that addition from wrapping.
        const uint64_t most =
            outputFramesOf(count - next, sourceRate, outputRate, std::numeric_limits<uint64_t>::max() - 1) + 1;
        uint64_t room = 0;
        int16_t* into = out.room(most, room);
        // Frames committed so far stay in out, and next still counts from the start of this block.
        if (!into || room == 0) return false;
        out.commit(pick(frames, count, into, static_cast<size_t>(room)));
    }
    // Makes next relative to the following block. It can stay above 0 when the last step passed
    // the end, and a block shorter than that is skipped whole.
    next -= count;
    return true;
}
