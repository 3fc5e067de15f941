// MP3 music decoded whole as an Ogg song is: the mixer's rate and channels,
// output frame j taken from source frame floor(j × source rate ÷ output
// rate), held against a bare libmad loop.
#include "simulation/SimulatedDevices.h"
#include "music/MusicDecoder.h"
#include "charts/SongInfo.h"
#include "support/Fixtures.h"
#include "support/PickedMusic.h"
#include "support/Mp3Reference.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The parameter is the tone's sample rate and channel count. The folder is built before the
// devices and outlives them.
class Mp3DecoderTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    ScratchFolder folder;
    SimulatedDevices machine;
};

TEST_P(Mp3DecoderTest, OutputFrameJComesFromSourceFrameJTimesTheRateRatio) {
    const auto [rate, channels] = GetParam();
    ASSERT_TRUE(makeTone("tone.mp3", rate, channels, 2.5));
    int sourceChannels = 0;
    long sourceRate = 0;
    const std::vector<int16_t> source = referenceMp3Samples("tone.mp3", sourceChannels, sourceRate);
    ASSERT_EQ(sourceChannels, channels);
    ASSERT_EQ(sourceRate, rate);
    const uint64_t sourceFrames = source.size() / channels;
    for (int outChannels : {1, 2}) {
        // Has to be set before decodeMusic, which lays out its output by the mixer's channel
        // count.
        machine.outputChannels = outChannels;
        SongInfo song;
        song.musicPath = "tone.mp3";
        const std::string output = capturedOutput([&] { ASSERT_TRUE(decodeMusic(song)); });
        EXPECT_NE(output.find("\nBitstream is " + std::to_string(channels) + " channel, " +
                              std::to_string(rate) + "Hz\n"),
                  std::string::npos)
            << output;
        // This length counts source frames, before any are picked, so it is the same for both
        // output layouts.
        EXPECT_NE(output.find("\nDecoded length: " + std::to_string(sourceFrames) + " samples\n"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("Encoded by: LAME"), std::string::npos) << output;
        // alen is in bytes, 2 per sample: 1000 source frames at 44100 Hz become 500, which is 2000
        // bytes in stereo.
        ASSERT_EQ(song.music.alen, pickedFrameCount(sourceFrames, rate) * outChannels * 2);
        EXPECT_EQ(song.music.volume, 127);
        EXPECT_EQ(misPickedSamples(song.music, outChannels, source, channels, rate), 0u) << rate << " Hz, " << channels << " channels into " << outChannels;
    }
}

// Three ratios into 22050 Hz: every frame, every second frame, and uneven steps, where at 48000 Hz
// output frame 5 comes from source frame 10 and frame 6 from 13.
INSTANTIATE_TEST_SUITE_P(Rates, Mp3DecoderTest,
                         testing::Values(std::pair{22050, 1}, std::pair{44100, 2}, std::pair{48000, 2}));

TEST(Mp3Decoder, FailuresLeaveTheMusicEmptyAndDamageIsSurvived) {
    ScratchFolder folder;
    SimulatedDevices machine;
    writeFile("garbage.mp3", std::string(5000, 'x'));
    writeFile("empty.mp3", "");
    ASSERT_TRUE(makeTone("tone.mp3", 44100, 2, 2));
    std::string damaged = readFile("tone.mp3");
    // Overwrites every third byte of the file's second quarter. The start stays whole, so the
    // stream can still open, and decoding has to find valid frames again after the damage.
    for (size_t i = damaged.size() / 4; i < damaged.size() / 2; i += 3)
        damaged[i] = static_cast<char>(i * 13);
    writeFile("damaged.mp3", damaged);
    SongInfo song;
    for (const char* path : {"missing.mp3", "garbage.mp3", "empty.mp3"}) {
        song.musicPath = path;
        capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)) << path; });
        EXPECT_FALSE(hasMusic(song));
    }
    song.musicPath = "damaged.mp3";
    capturedOutput([&] { EXPECT_TRUE(decodeMusic(song)); });
    EXPECT_GT(song.music.alen, 22050u * 2 / 2);  // the undamaged half at least
    // The tone itself is good, so the closed audio alone makes this decode fail. The song still
    // holds the damaged file's music, which the failure has to clear.
    machine.audioOpen = false;
    song.musicPath = "tone.mp3";
    capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)); });
    EXPECT_FALSE(hasMusic(song));
}

}  // namespace
