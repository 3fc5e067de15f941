/*
 * Checks how FramePicker turns interleaved 16-bit audio of one rate and channel count into another
 * when the source arrives in blocks. The conversion tests compute each source sample from its
 * frame and channel, append the blocks to a SampleBuffer, release the result and recompute from
 * the same formula what each output frame should hold. Without a practice rate the samples must
 * match exactly; with one, within a small tolerance. The remaining tests cover a full buffer and
 * the length calculation at the ends of the 64-bit range.
 */
#include "music/FramePicker.h"
#include "music/SampleBuffer.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A sample that tells its frame and channel apart.
int16_t mark(uint64_t frame, int channel) { return static_cast<int16_t>((frame * 8 + channel) & 0x7fff); }

struct Layout {
    uint32_t sourceRate;
    int sourceChannels;
    uint32_t outputRate;
    int outputChannels;
};

TEST(FramePicker, OutputFrameJIsSourceFrameJTimesTheRateRatioAcrossBlocks) {
    const std::vector<Layout> layouts = {
        {44100, 2, 22050, 1}, {22050, 1, 22050, 1}, {22050, 2, 22050, 2}, {48000, 2, 22050, 1},
        {8000, 1, 22050, 2},  {11025, 2, 44100, 2}, {32000, 3, 22050, 2}, {44100, 1, 48000, 6},
    };
    // Blocks of odd sizes, so that picks fall on every kind of edge.
    const std::vector<size_t> blocks = {1, 7, 4096, 3, 1000, 0, 5, 22050, 2};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.sourceRate << "x" << l.sourceChannels << " -> " << l.outputRate
                                        << "x" << l.outputChannels);
        FramePicker picker(l.sourceRate, l.sourceChannels, l.outputRate, l.outputChannels);
        // No limit in practice, so a false append here cannot come from a full buffer.
        SampleBuffer out(l.outputChannels, UINT64_MAX);
        uint64_t sourceFrames = 0;
        for (size_t size : blocks) {
            std::vector<int16_t> block(size * l.sourceChannels);
            for (size_t f = 0; f < size; ++f) {
                for (int c = 0; c < l.sourceChannels; ++c) block[f * l.sourceChannels + c] = mark(sourceFrames + f, c);
            }
            // One block is empty: it must be accepted and leave the position in the source
            // unchanged.
            ASSERT_TRUE(picker.append(block.data(), size, out));
            sourceFrames += size;
        }
        // Every output frame whose source frame exists, and no other.
        const uint64_t expected = (sourceFrames * l.outputRate + l.sourceRate - 1) / l.sourceRate;
        ASSERT_EQ(out.frames(), expected);
        uint64_t bytes = 0;
        // The samples are the caller's from here on and are given back with free.
        int16_t* samples = out.release(bytes);
        ASSERT_EQ(bytes, expected * l.outputChannels * 2);
        uint64_t mismatches = 0;
        for (uint64_t j = 0; j < expected; ++j) {
            const uint64_t from = j * l.sourceRate / l.outputRate;
            for (int c = 0; c < l.outputChannels; ++c) {
                // Channels are picked, not mixed: stereo to mono keeps channel 0, and outputs
                // beyond the source's channels repeat its last one. Marks recur every 4096 frames,
                // so a pick wrong by exactly that much would go unnoticed.
                if (samples[j * l.outputChannels + c] != mark(from, std::min(c, l.sourceChannels - 1))) ++mismatches;
            }
        }
        free(samples);
        EXPECT_EQ(mismatches, 0u);
    }
}

// At a practice rate output frame j lies at source position j × sourceRate
// × rate / outputRate, between two source frames mixed by the position's
// fraction, and blocks of any size give what one block would: no seam.
TEST(FramePicker, AtAPracticeRateEachOutputFrameIsTheSourceBetweenItsTwoNeighbours) {
    const struct {
        Layout layout;
        int percent;
    } cases[] = {
        {{44100, 2, 22050, 1}, 75}, {{44100, 2, 22050, 1}, 125}, {{22050, 1, 22050, 1}, 50},
        {{22050, 1, 22050, 1}, 150}, {{48000, 2, 22050, 2}, 105}, {{8000, 1, 22050, 2}, 55},
        {{32000, 3, 22050, 2}, 95},
    };
    // The single frames at the end make a pair of neighbours straddle two blocks.
    const std::vector<size_t> blocks = {1, 7, 4096, 3, 1000, 0, 5, 22050, 2, 1, 1};
    // A smooth signal, different on every channel, that fills the 16 bits.
    const auto signal = [](uint64_t frame, int channel) {
        // The peak of 32000 stays inside int16_t, so nothing clips.
        return static_cast<int16_t>(std::lround(32000 * std::sin(static_cast<double>(frame) * 0.013 * (channel + 1))));
    };
    for (const auto& c : cases) {
        const Layout& l = c.layout;
        SCOPED_TRACE(testing::Message() << l.sourceRate << "x" << l.sourceChannels << " -> " << l.outputRate << "x"
                                        << l.outputChannels << " at " << c.percent << "%");
        FramePicker picker(l.sourceRate, l.sourceChannels, l.outputRate, l.outputChannels,
                           PracticeRate::ofPercent(c.percent));
        SampleBuffer out(l.outputChannels, UINT64_MAX);
        uint64_t sourceFrames = 0;
        for (size_t size : blocks) {
            std::vector<int16_t> block(size * l.sourceChannels);
            for (size_t f = 0; f < size; ++f) {
                for (int ch = 0; ch < l.sourceChannels; ++ch) block[f * l.sourceChannels + ch] = signal(sourceFrames + f, ch);
            }
            ASSERT_TRUE(picker.append(block.data(), size, out));
            sourceFrames += size;
        }
        // Every frame that lies before the last source frame.
        const double step = static_cast<double>(l.sourceRate) * c.percent / (l.outputRate * 100.0);
        // The last source frame has no right neighbour to mix with. With 27166 frames and a step
        // of 1.5 this gives 18110, the last position being 27163.5.
        const auto expected = static_cast<uint64_t>(std::ceil((sourceFrames - 1) / step));
        ASSERT_NEAR(static_cast<double>(out.frames()), static_cast<double>(expected), 1.0);
        uint64_t bytes = 0;
        int16_t* samples = out.release(bytes);
        int worst = 0;
        // The count may differ from the expected one by a frame, so the smaller bounds the reads.
        for (uint64_t j = 0; j < std::min<uint64_t>(expected, bytes / 2 / l.outputChannels); ++j) {
            const double position = j * step;
            const auto before = static_cast<uint64_t>(position);
            const double fraction = position - before;
            for (int ch = 0; ch < l.outputChannels; ++ch) {
                const int from = std::min(ch, l.sourceChannels - 1);
                const double want = signal(before, from) + (signal(before + 1, from) - signal(before, from)) * fraction;
                worst = std::max(worst, static_cast<int>(std::ceil(std::abs(samples[j * l.outputChannels + ch] - want))));
            }
        }
        free(samples);
        EXPECT_LE(worst, 2);
    }
}

TEST(FramePicker, StopsAtTheBuffersLimit) {
    FramePicker picker(44100, 1, 22050, 1);
    SampleBuffer out(1, 100);
    std::vector<int16_t> block(150, 1);
    EXPECT_TRUE(picker.append(block.data(), block.size(), out));  // 75 frames
    // Another 75 frames would make 150: the buffer is filled to its 100 and the append reports
    // false.
    EXPECT_FALSE(picker.append(block.data(), block.size(), out));
    EXPECT_EQ(out.frames(), 100u);
    EXPECT_TRUE(out.full());
}

TEST(FramePicker, OutputLengthIsExactIn64Bits) {
    struct Case {
        uint64_t sourceFrames;
        uint32_t sourceRate;
        uint32_t outputRate;
        uint64_t cap;
        uint64_t frames;
    };
    // The product of frames and rate can exceed 64 bits, and a double would lose the low digits.
    // The result is rounded down, as half of INT64_MAX shows, and held to the cap: 250000000
    // frames would halve to 125000000 but give 26460000.
    const std::vector<Case> cases = {
        {INT64_MAX, 48000, 22050, UINT64_MAX, 4236986529430162636ull},
        {INT64_MAX, 44100, 22050, UINT64_MAX, 4611686018427387903ull},
        {UINT64_MAX, 4294967295u, 48000, UINT64_MAX, 206158430256000ull},
        {UINT64_MAX, 22050, 44100, UINT64_MAX, UINT64_MAX},
        {250000000, 44100, 22050, 26460000, 26460000},
        {1000, 44100, 22050, 26460000, 500},
        {0, 8000, 22050, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePicker::outputFramesOf(c.sourceFrames, c.sourceRate, c.outputRate, c.cap), c.frames)
            << c.sourceFrames << " at " << c.sourceRate;
    }
}

}  // namespace
