// Music decoded for play goes into a ring a few seconds long, written only
// over frames the mixer has taken: played as it fills, it gives exactly
// what a whole decode gives, whatever the song's length.
#include "music/MusicDecoder.h"
#include "music/MusicStream.h"
#include "simulation/SimulatedDevices.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int16_t> wholeDecode(const std::string& path) {
    Mix_Chunk chunk{};
    std::vector<int16_t> samples;
    capturedOutput([&] {
        if (decodeMusicFile(path, chunk)) {
            const auto* first = reinterpret_cast<const int16_t*>(chunk.abuf);
            samples.assign(first, first + chunk.alen / 2);
        }
    });
    freeMusicChunk(chunk);
    return samples;
}

TEST(MusicRingTest, PlayedAsItFillsTheRingGivesWhatAWholeDecodeGives) {
    const struct {
        const char* name;
        int rate, channels, outChannels;
    } cases[] = {{"tone.ogg", 44100, 2, 1}, {"tone.mp3", 44100, 2, 1}, {"low.ogg", 8000, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        SimulatedDevices machine;
        machine.outputChannels = c.outChannels;
        ASSERT_TRUE(makeTone(c.name, c.rate, c.channels, 12));
        const std::vector<int16_t> whole = wholeDecode(c.name);
        ASSERT_FALSE(whole.empty());
        std::unique_ptr<MusicStream> stream;
        capturedOutput([&] { stream = MusicStream::open(c.name, 1000); });
        ASSERT_NE(stream, nullptr);
        SampleFeed& feed = stream->feed();
        ASSERT_EQ(feed.capacity, 22050u);  // a second of output, whatever the song's length
        std::vector<int16_t> heard;
        int fullRing = 0;
        for (int round = 0; round < 10000 && (!stream->finished() || feed.played < feed.published); ++round) {
            // More asked for than the mixer takes: the ring fills, and the
            // decode waits for the mixer with the rest of its packet.
            capturedOutput([&] { stream->decode(stream->framesIn(400)); });
            const uint32_t ahead = feed.published - feed.played;
            ASSERT_LE(ahead, feed.capacity);
            fullRing += ahead + 2048 > feed.capacity;
            const uint32_t taken = std::min<uint32_t>(ahead, static_cast<uint32_t>(stream->framesIn(300)));
            for (uint32_t n = feed.played; n < feed.played + taken; ++n) {
                const int16_t* frame = feed.samples + static_cast<size_t>(n % feed.capacity) * feed.channels;
                heard.insert(heard.end(), frame, frame + feed.channels);
            }
            feed.played += taken;
        }
        EXPECT_GT(fullRing, 5);
        EXPECT_TRUE(feed.complete.load());
        ASSERT_EQ(heard.size(), whole.size());
        EXPECT_TRUE(heard == whole);
    }
}

}  // namespace
