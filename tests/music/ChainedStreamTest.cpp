// Chained Ogg files (two links of different format, from the decoder's fuzz
// seeds): whole, both links are decoded into one chunk; with the second
// link cut off inside its headers the stream does not open and the song
// has no music. The 4 bytes Tremor itself loses on the cut file are the
// one suppressed leak (scripts/lsan.supp); under --asan this test shows
// that nothing else is lost.
#include "simulation/SimulatedDevices.h"
#include "music/MusicDecoder.h"
#include "charts/SongInfo.h"
#include "support/SceneHelpers.h"

#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

namespace {

// Samples per channel of a whole stream, as Tremor counts them; -1 when unreadable.
long pcmTotal(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    OggVorbis_File stream;
    if (!file || ov_open(file, &stream, nullptr, 0) < 0) {
        if (file) fclose(file);
        return -1;
    }
    const long total = static_cast<long>(ov_pcm_total(&stream, -1));
    ov_clear(&stream);
    return total;
}

TEST(ChainedStream, BothLinksDecodeAndACutLinkLeavesNoMusic) {
    SimulatedDevices machine;
    const std::string seeds = std::string(STEPLANE_SOURCE_DIR) + "/fuzz/corpus/MusicDecodeFuzz/";
    SongInfo song;
    song.musicPath = seeds + "chained.ogg";
    capturedOutput([&] { ASSERT_TRUE(decodeMusic(song)); });
    // Each link picked at its own rate: output frame j of a link is its
    // frame floor(j × rate / 22050); 8000 Hz mono first, 11025 Hz stereo second.
    const long first = pcmTotal(seeds + "mono-8000.ogg");
    const long second = pcmTotal(seeds + "stereo-11025.ogg");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const long outFirst = (first * 22050 + 8000 - 1) / 8000;
    const long outSecond = second * 2;
    EXPECT_EQ(song.music.alen, static_cast<Uint32>((outFirst + outSecond) * 2));

    song.musicPath = seeds + "chained-cut.ogg";
    capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)); });
    EXPECT_FALSE(hasMusic(song));
    EXPECT_EQ(song.music.alen, 0u);
}

}  // namespace
