/*
 * Each block given to append takes one of two paths: at the normal rate pick copies source frames,
 * at another practice rate resample mixes neighbouring ones. Both paths ask the SampleBuffer for
 * room, write there, commit the frames written and repeat until the block is used up. The position
 * lives in the object, as next and fraction for picking and as at and phase for resampling, and it
 * is moved to the following block's start only once a block is finished. After a false return,
 * passing the same block again therefore goes on where the last call stopped.
 */
#include "FramePicker.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Source frames advanced per output frame: whole plus fraction / outputRate. 48000 Hz into 44100
// Hz gives whole 1 and fraction 3900.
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
        for (int c = 0; c < outputChannels; ++c) out[c] = frame[c < sourceChannels ? c : sourceChannels - 1];
        out += outputChannels;
        ++written;
        at += step.whole;
        carry += step.fraction;
        // Both addends are below outputRate, so one subtraction brings carry back below it. For
        // 44100 Hz into 48000 Hz, carry runs 0, 44100, 40200 and the frames picked are 0, 0, 1.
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
    // The division rounds up, as a last partial stride still starts on a frame of the block. With
    // count 10, next 1 and stride 2 it gives 5: frames 1, 3, 5, 7 and 9. The caller must keep next
    // at or below count, or the unsigned difference wraps.
    const size_t picked = static_cast<size_t>(std::min<uint64_t>(room, (count - next + stride - 1) / stride));
    const int16_t* frame = in + next * sourceChannels;
    const size_t step = static_cast<size_t>(stride) * sourceChannels;
    for (size_t i = 0; i < picked; ++i) {
        for (int c = 0; c < outputChannels; ++c) out[c] = frame[c < sourceChannels ? c : sourceChannels - 1];
        out += outputChannels;
        frame += step;
    }
    // This may pass count; the excess is what the following block has to skip.
    next += picked * stride;
    return picked;
}

template <int FixedSource, int FixedOutput>
size_t pickAny(const int16_t* in, size_t count, int16_t* out, size_t room, const Stepping& step, uint64_t& next,
               uint32_t& fraction, int runtimeSource, int runtimeOutput) {
    // No remainder means fraction stays 0 and need not be passed on. The whole step is then at
    // least 1, as both rates are above 0, so it can serve as a divisor.
    if (step.fraction == 0) {
        return pickStrided<FixedSource, FixedOutput>(in, count, out, room, step.whole, next, runtimeSource,
                                                     runtimeOutput);
    }
    return pickFrames<FixedSource, FixedOutput>(in, count, out, room, step, next, fraction, runtimeSource,
                                                runtimeOutput);
}

// The resampling loop: each output frame mixes the source frames at and
// after its position (the first of them the held one at -1), weighed by
// 15 bits of the position's fraction, until the position reaches the
// block's last frame.
template <int FixedSource, int FixedOutput>
size_t resampleFrames(const int16_t* in, size_t count, int16_t* out, size_t room, uint64_t stepWhole,
                      uint32_t stepFraction, int64_t& at, uint32_t& phase, const int16_t* held, int runtimeSource,
                      int runtimeOutput) {
    const int sourceChannels = FixedSource ? FixedSource : runtimeSource;
    const int outputChannels = FixedOutput ? FixedOutput : runtimeOutput;
    // The mix reads frame + 1 as well, so the position has to stay before the last frame.
    const int64_t last = static_cast<int64_t>(count) - 1;
    const auto whole = static_cast<int64_t>(stepWhole);
    int64_t frame = at;
    uint32_t fraction = phase;
    size_t written = 0;
    while (frame < last && written < room) {
        const int16_t* before = frame < 0 ? held : in + frame * sourceChannels;
        const int16_t* after = in + (frame + 1) * sourceChannels;
        const auto weight = static_cast<int32_t>(fraction >> 17);
        for (int c = 0; c < outputChannels; ++c) {
            const int from = c < sourceChannels ? c : sourceChannels - 1;
            const int32_t a = before[from];
            // With a 15-bit weight (at most 32767) the largest difference, 65535, still gives a
            // product within 32 signed bits; a 16-bit weight would overflow. Samples 100 and 200
            // at weight 16384 give 150.
            out[c] = static_cast<int16_t>(a + (((after[from] - a) * weight) >> 15));
        }
        out += outputChannels;
        ++written;
        const uint32_t previous = fraction;
        fraction += stepFraction;
        // A sum smaller than before means the 32-bit fraction wrapped, which is one whole source
        // frame more.
        frame += whole + (fraction < previous ? 1 : 0);
    }
    at = frame;
    phase = fraction;
    return written;
}

// numerator / denominator (numerator below it) in 32 bits of fraction,
// by long division: exact, and no product passes 64 bits.
uint32_t fractionOf(uint64_t numerator, uint64_t denominator) {
    // Each round yields one binary digit, highest first, and the rest is cut off. 1 / 4 sets only
    // the second digit, giving 0x40000000.
    uint32_t fraction = 0;
    for (int bit = 0; bit < 32; ++bit) {
        numerator <<= 1;
        fraction <<= 1;
        if (numerator >= denominator) {
            numerator -= denominator;
            fraction |= 1;
        }
    }
    return fraction;
}

}  // namespace

FramePicker::FramePicker(uint32_t sourceRate, int sourceChannels, uint32_t outputRate, int outputChannels,
                         PracticeRate rate)
    : sourceChannels(sourceChannels), outputChannels(outputChannels), sourceRate(sourceRate),
      outputRate(outputRate), wholeStep(sourceRate / outputRate), fractionStep(sourceRate % outputRate),
      rate(rate) {
    // The percentage scales the step, so a slower rate advances less per output frame. Equal rates
    // at 75 percent give a whole part of 0 and a fraction of 0xC0000000.
    const uint64_t step = uint64_t{sourceRate} * static_cast<uint64_t>(rate.percent());
    const uint64_t per = uint64_t{outputRate} * 100;
    positionWhole = step / per;
    positionFraction = fractionOf(step % per, per);
}

uint64_t FramePicker::outputFramesOf(uint64_t sourceFrames, uint32_t sourceRate, uint32_t outputRate,
                                     uint64_t cap) {
    // Whole seconds of source and what is left, so no product passes 64 bits.
    const uint64_t seconds = sourceFrames / sourceRate;
    const uint64_t rest = sourceFrames % sourceRate * outputRate / sourceRate;
    // Checked before multiplying, so that whole neither overflows nor exceeds cap, and cap - whole
    // below cannot wrap.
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
        // The index is 0 for mono to mono, 1 for mono to stereo, 2 for stereo to mono and 3 for
        // stereo to stereo. The zeros passed last are ignored, since the template arguments fix
        // both counts.
        switch ((sourceChannels - 1) * 2 + (outputChannels - 1)) {
        case 0: return pickAny<1, 1>(frames, count, out, room, step, next, fraction, 0, 0);
        case 1: return pickAny<1, 2>(frames, count, out, room, step, next, fraction, 0, 0);
        case 2: return pickAny<2, 1>(frames, count, out, room, step, next, fraction, 0, 0);
        default: return pickAny<2, 2>(frames, count, out, room, step, next, fraction, 0, 0);
        }
    }
    return pickAny<0, 0>(frames, count, out, room, step, next, fraction, sourceChannels, outputChannels);
}

size_t FramePicker::resample(const int16_t* frames, size_t count, int16_t* out, size_t room) {
    // Empty until the first block is finished, but read only when at is -1, which cannot happen
    // before then.
    const int16_t* last = held.data();
    if (sourceChannels <= 2 && outputChannels <= 2) {
        switch ((sourceChannels - 1) * 2 + (outputChannels - 1)) {
        case 0:
            return resampleFrames<1, 1>(frames, count, out, room, positionWhole, positionFraction, at, phase, last, 0, 0);
        case 1:
            return resampleFrames<1, 2>(frames, count, out, room, positionWhole, positionFraction, at, phase, last, 0, 0);
        case 2:
            return resampleFrames<2, 1>(frames, count, out, room, positionWhole, positionFraction, at, phase, last, 0, 0);
        default:
            return resampleFrames<2, 2>(frames, count, out, room, positionWhole, positionFraction, at, phase, last, 0, 0);
        }
    }
    return resampleFrames<0, 0>(frames, count, out, room, positionWhole, positionFraction, at, phase, last,
                                sourceChannels, outputChannels);
}

bool FramePicker::appendResampled(const int16_t* frames, size_t count, SampleBuffer& out) {
    // An empty block has no last frame to hold; going on would read before its start.
    if (count == 0) return true;
    const auto last = static_cast<int64_t>(count) - 1;
    while (at < last) {
        // The most output frames that lie within the block, at the slowest step.
        const uint64_t most = static_cast<uint64_t>(last - at) * outputRate * 100 /
                                  (uint64_t{sourceRate} * static_cast<uint64_t>(rate.percent())) +
                              2;
        uint64_t room = 0;
        int16_t* into = out.room(most, room);
        // held and at are left alone here, as the rest of this block may still need the earlier
        // block's last frame.
        if (!into || room == 0) return false;
        out.commit(resample(frames, count, into, static_cast<size_t>(room)));
    }
    held.assign(frames + last * sourceChannels, frames + count * sourceChannels);
    // at is now last or more, so it becomes -1 or more. In a block of 1152 frames, 1151 turns into
    // -1 (the held frame) and 1152 into 0.
    at -= last + 1;
    return true;
}

bool FramePicker::append(const int16_t* frames, size_t count, SampleBuffer& out) {
    if (!rate.normal()) return appendResampled(frames, count, out);
    while (next < count) {
        // The extra frame makes up for rounding down: 3 source frames from 44100 Hz to 48000 Hz
        // come to 3.27, yet 4 are picked. The cap is one below the maximum so that adding 1 cannot
        // wrap.
        const uint64_t most =
            outputFramesOf(count - next, sourceRate, outputRate, std::numeric_limits<uint64_t>::max() - 1) + 1;
        uint64_t room = 0;
        int16_t* into = out.room(most, room);
        if (!into || room == 0) return false;
        out.commit(pick(frames, count, into, static_cast<size_t>(room)));
    }
    // The loop ended with next at count or beyond, so this cannot wrap; fraction carries over
    // unchanged.
    next -= count;
    return true;
}
