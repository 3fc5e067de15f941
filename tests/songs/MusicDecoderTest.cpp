/*
 * Checks that decodeMusic picks the right source frame for each output frame, by decoding the same
 * tone separately with Tremor and comparing sample by sample. The other tests cover unreadable
 * files, a closed mixer, damaged data and a second Vorbis decoder in the same process. Each test
 * makes its own files in a scratch folder.
 */
#include "songs/MusicDecoder.h"
#include "songs/SongInfo.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "platform/SimulatedDevices.h"
#include "support/TestFiles.h"

#include <cstring>
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace {

// The file's samples as Tremor decodes them, interleaved; channels and rate out.
std::vector<int16_t> sourceSamples(const std::string& path, int& channels, long& rate) {
    std::vector<int16_t> samples;
    FILE* file = fopen(path.c_str(), "rb");
    OggVorbis_File stream;
    if (!file || ov_open(file, &stream, nullptr, 0) < 0) return samples;
    channels = ov_info(&stream, -1)->channels;
    rate = ov_info(&stream, -1)->rate;
    char buffer[4096];
    int section = 0;
    long n;
    while ((n = ov_read(&stream, buffer, sizeof buffer, &section)) != 0) {
        // Errors come back as negative counts and are passed over; the loop ends at 0, the end of
        // the stream.
        if (n < 0) continue;
        const size_t at = samples.size();
        // n is in bytes, so the vector grows by half as many 16-bit samples.
        samples.resize(at + n / 2);
        std::memcpy(samples.data() + at, buffer, n);
    }
    // Closes the file too, as ov_open made the stream its owner.
    ov_clear(&stream);
    return samples;
}

class MusicDecoderTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    ScratchFolder folder;
    SimulatedDevices machine;
};

TEST_P(MusicDecoderTest, OutputSampleJComesFromSourceFrameJTimesTheRateRatio) {
    const auto [rate, channels] = GetParam();
    ASSERT_TRUE(makeTone("tone.ogg", rate, channels, 2.5));
    int sourceChannels = 0;
    long sourceRate = 0;
    const std::vector<int16_t> source = sourceSamples("tone.ogg", sourceChannels, sourceRate);
    ASSERT_EQ(sourceChannels, channels);
    // The vector holds interleaved samples, so a frame is one sample per channel: 1000 stereo
    // samples are 500 frames.
    const uint64_t sourceFrames = source.size() / channels;
    for (int outChannels : {1, 2}) {
        machine.outputChannels = outChannels;
        SongInfo song;
        song.musicPath = "tone.ogg";
        std::string output;
        output = capturedOutput([&] { ASSERT_TRUE(decodeMusic(song)); });
        EXPECT_NE(output.find("\nBitstream is " + std::to_string(channels) + " channel, " +
                              std::to_string(rate) + "Hz\n"),
                  std::string::npos);
        EXPECT_NE(output.find("TITLE=steplane tone\n"), std::string::npos);
        // Rounded down, which keeps every source index below sourceFrames: j is less than
        // sourceFrames * 22050 / rate, so j * rate / 22050 stays inside the source.
        const uint64_t outFrames = sourceFrames * 22050 / rate;
        ASSERT_EQ(song.music.alen, outFrames * outChannels * 2);
        EXPECT_EQ(song.music.volume, 127);
        const auto* out = reinterpret_cast<const int16_t*>(song.music.abuf);
        uint64_t mismatches = 0;
        for (uint64_t j = 0; j < outFrames; ++j) {
            // Picks a frame without blending neighbours. At 48000 Hz, output frame 100 comes from
            // 4800000 / 22050 = 217, rounded down.
            const uint64_t from = j * rate / 22050;
            for (int c = 0; c < outChannels; ++c) {
                // The min lets a mono source fill both output channels from its only one, while a
                // stereo source on a mono mixer gives just its first channel.
                if (out[j * outChannels + c] != source[from * channels + std::min(c, channels - 1)]) {
                    ++mismatches;
                }
            }
        }
        // Counted first and reported once, so a wrong ratio does not print a failure for each
        // sample.
        EXPECT_EQ(mismatches, 0u) << rate << " Hz, " << channels << " channels into " << outChannels;
    }
}

// At 11025 Hz each source frame serves two output frames, and at 44100 Hz every second one is
// passed over; 48000 and 32000 give uneven steps.
INSTANTIATE_TEST_SUITE_P(Rates, MusicDecoderTest,
                         testing::Values(std::pair{22050, 1}, std::pair{44100, 2}, std::pair{48000, 2},
                                         std::pair{11025, 1}, std::pair{32000, 2}, std::pair{44100, 1}));

TEST(MusicDecoder, FailuresLeaveTheMusicEmpty) {
    ScratchFolder folder;
    SimulatedDevices machine;
    writeFile("garbage.ogg", std::string(5000, 'x'));
    writeFile("truncated.ogg", "OggS");
    ASSERT_TRUE(makeTone("tone.ogg", 22050, 1, 0.5));
    // One song goes through all the failures, so none of them may leave music in it.
    SongInfo song;
    for (const char* path : {"missing.ogg", "garbage.ogg", "truncated.ogg"}) {
        song.musicPath = path;
        EXPECT_FALSE(decodeMusic(song)) << path;
        EXPECT_FALSE(hasMusic(song));
    }
    // Closed only now, so that the tone, a proper Ogg file, can fail for no reason but the mixer.
    machine.audioOpen = false;
    song.musicPath = "tone.ogg";
    capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)); });
    EXPECT_FALSE(hasMusic(song));
}

TEST(MusicDecoder, CorruptMiddleOfAStreamNeitherCrashesNorHangs) {
    ScratchFolder folder;
    SimulatedDevices machine;
    ASSERT_TRUE(makeTone("tone.ogg", 44100, 2, 3));
    std::string bytes = readFile("tone.ogg");
    // The beginning of the file stays whole, and the bytes are changed without renewing the page
    // checksums.
    for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; i += 7) bytes[i] = static_cast<char>(i);
    writeFile("tone.ogg", bytes);
    SongInfo song;
    song.musicPath = "tone.ogg";
    capturedOutput([&] { decodeMusic(song); });
    // Reaching this line is the whole test; what decodeMusic returned does not matter.
    SUCCEED();
}

TEST(MusicDecoder, TheMixersOwnOggMusicPlaysBesideOurDecoder) {
    // Both Vorbis decoders live in one process; each must reach its own code.
    ScratchFolder folder;
    ASSERT_TRUE(makeTone("tone.ogg", 44100, 2, 1));
    Mix_Music* music = Mix_LoadMUS("tone.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Mix_PlayMusic(music, 0), 0);
    SongInfo song;
    song.musicPath = "tone.ogg";
    capturedOutput([&] { EXPECT_TRUE(decodeMusic(song)); });
    // The position is moved after our decode, which shows that the mixer's stream still answers to
    // its own decoder.
    EXPECT_EQ(Mix_SetMusicPosition(0.5), 0);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

}  // namespace
