// Chained Ogg files (two links of different format, from the decoder's fuzz
// seeds): whole, both links are decoded into one chunk; with the second
// link cut off inside its headers the stream does not open and the song
// has no music. The 4 bytes Tremor itself loses on the cut file are the
// one suppressed leak (scripts/lsan.supp); under --asan this test shows
// that nothing else is lost.
#include "platform/SimulatedDevices.h"
#include "songs/MusicDecoder.h"
#include "songs/SongInfo.h"
#include "support/SceneHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ChainedStream, BothLinksDecodeAndACutLinkLeavesNoMusic) {
    SimulatedDevices machine;
    const std::string seeds = std::string(STEPLANE_SOURCE_DIR) + "/fuzz/corpus/MusicDecodeFuzz/";
    SongInfo song;
    song.musicPath = seeds + "chained.ogg";
    capturedOutput([&] { ASSERT_TRUE(decodeMusic(song)); });
    // 3072 frames at 8000 Hz and 3328 at 11025 Hz, each link picked at its own
    // rate: output frame j of a link is its frame floor(j × rate / 22050).
    const uint32_t first = (3072u * 22050 + 8000 - 1) / 8000;
    const uint32_t second = 3328u * 2;
    EXPECT_EQ(song.music.alen, (first + second) * 2);

    song.musicPath = seeds + "chained-cut.ogg";
    capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)); });
    EXPECT_FALSE(hasMusic(song));
    EXPECT_EQ(song.music.alen, 0u);
}

}  // namespace
