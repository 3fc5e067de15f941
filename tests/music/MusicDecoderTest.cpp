// Music decoded whole, Ogg and MP3 alike: the mixer's rate and channels,
// output frame j taken from source frame floor(j × source rate ÷ output
// rate), held against a bare Tremor or libmad loop.
#include "music/MusicDecoder.h"
#include "charts/SongInfo.h"
#include "support/Fixtures.h"
#include "support/Mp3Reference.h"
#include "support/PickedMusic.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"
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
        // A negative result marks a gap or damaged data, not the end, so reading goes on; only 0
        // ends the loop.
        if (n < 0) continue;
        const size_t at = samples.size();
        // ov_read counts bytes, and a sample takes two: a full buffer of 4096 bytes adds 2048
        // samples.
        samples.resize(at + n / 2);
        std::memcpy(samples.data() + at, buffer, n);
    }
    // This also closes the FILE, which a successful ov_open has taken over, so there is no fclose.
    ov_clear(&stream);
    return samples;
}

// Where each Ogg page of a file starts and how long it is.
struct OggPage {
    size_t at;
    size_t length;
};

// Walks from page to page by computed length. A page is a 27-byte header, whose byte 26 gives the
// number of segments, then one size byte per segment, then the segments themselves. One segment of
// 30 bytes thus makes 27 + 1 + 30 = 58. The walk ends at the first place without "OggS" or with
// fewer than 27 bytes left.
std::vector<OggPage> oggPages(const std::string& bytes) {
    std::vector<OggPage> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i) {
            length += static_cast<uint8_t>(bytes[at + 27 + i]);
        }
        pages.push_back({at, length});
        at += length;
    }
    return pages;
}

// Writes the page's checksum again after its bytes were changed.
void resealPage(std::string& bytes, const OggPage& page) {
    // The checksum covers the whole page with its own four bytes taken as zero, so they are
    // cleared before the sum is made.
    for (int i = 0; i < 4; ++i) bytes[page.at + 22 + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < page.length; ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[page.at + i])) << 24;
        // Ogg's CRC runs from the highest bit down, starts at 0 and is not inverted at the end, so
        // the usual zlib crc32 would give another value.
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) bytes[page.at + 22 + i] = static_cast<char>(crc >> (8 * i));
}

// Overwrites in place, lowest byte first, and never changes the length: 1000 (0x3E8) with width 8
// becomes E8 03 and six zero bytes.
void writeLittleEndian(std::string& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A decode of path on the simulated mixer: what the console showed.
std::string decodeLog(SongInfo& song, const std::string& path, bool& decoded) {
    // The lambda hands the result out through decoded, because capturedOutput's own return value
    // is the printed text.
    song.musicPath = path;
    return capturedOutput([&] { decoded = decodeMusic(song); });
}

// A kind of music file: its ending, the bare decoding loop its samples are
// held to, the line its encoder leaves in the decode's log, and a file cut
// too short to hold any music.
struct Codec {
    const char* name;
    const char* extension;
    std::vector<int16_t> (*reference)(const std::string& path, int& channels, long& rate);
    const char* encoderLine;
    std::string cutShort;
};

const Codec Ogg{"Ogg", ".ogg", sourceSamples, "TITLE=steplane tone\n", "OggS"};
const Codec Mp3{"Mp3", ".mp3", referenceMp3Samples, "Encoded by: LAME", ""};

// A tone of one codec at a source rate and channel count.
struct Tone {
    const Codec* codec;
    int rate;
    int channels;
};

void PrintTo(const Codec& codec, std::ostream* out) {
    *out << codec.name;
}

void PrintTo(const Tone& tone, std::ostream* out) {
    *out << tone.codec->name << " " << tone.rate << " Hz, " << tone.channels << " channels";
}

class MusicDecoderTest : public testing::TestWithParam<Tone> {
protected:
    ScratchFolder folder;
    SimulatedDevices machine;
};

TEST_P(MusicDecoderTest, OutputFrameJComesFromSourceFrameJTimesTheRateRatio) {
    const auto [codec, rate, channels] = GetParam();
    const std::string path = std::string("tone") + codec->extension;
    ASSERT_TRUE(makeTone(path, rate, channels, 2.5));
    int sourceChannels = 0;
    long sourceRate = 0;
    const std::vector<int16_t> source = codec->reference(path, sourceChannels, sourceRate);
    ASSERT_EQ(sourceChannels, channels);
    ASSERT_EQ(sourceRate, rate);
    const uint64_t sourceFrames = source.size() / channels;
    for (int outChannels : {1, 2}) {
        machine.outputChannels = outChannels;
        SongInfo song;
        song.musicPath = path;
        const std::string output = capturedOutput([&] { ASSERT_TRUE(decodeMusic(song)); });
        EXPECT_NE(output.find("\nBitstream is " + std::to_string(channels) + " channel, " +
                              std::to_string(rate) + "Hz\n"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("\nDecoded length: " + std::to_string(sourceFrames) + " samples\n"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find(codec->encoderLine), std::string::npos) << output;
        ASSERT_EQ(song.music.alen, pickedFrameCount(sourceFrames, rate) * outChannels * 2);
        EXPECT_EQ(song.music.volume, 127);
        EXPECT_EQ(misPickedSamples(song.music, outChannels, source, channels, rate), 0u) << rate << " Hz, " << channels << " channels into " << outChannels;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, MusicDecoderTest,
                         testing::Values(Tone{&Ogg, 22050, 1}, Tone{&Ogg, 44100, 2}, Tone{&Ogg, 48000, 2},
                                         Tone{&Ogg, 11025, 1}, Tone{&Ogg, 32000, 2}, Tone{&Ogg, 44100, 1},
                                         Tone{&Mp3, 22050, 1}, Tone{&Mp3, 44100, 2}, Tone{&Mp3, 48000, 2}),
                         [](const testing::TestParamInfo<Tone>& info) {
                             return std::string(info.param.codec->name) + "_" +
                                    std::to_string(info.param.rate) + "Hz" +
                                    (info.param.channels == 1 ? "Mono" : "Stereo");
                         });

class MusicDecoderFailureTest : public testing::TestWithParam<Codec> {
protected:
    ScratchFolder folder;
    SimulatedDevices machine;
};

TEST_P(MusicDecoderFailureTest, FailuresLeaveTheMusicEmpty) {
    const Codec& codec = GetParam();
    const auto named = [&](const char* name) { return name + std::string(codec.extension); };
    writeFile(named("garbage"), std::string(5000, 'x'));
    writeFile(named("cut"), codec.cutShort);
    ASSERT_TRUE(makeTone(named("tone"), 44100, 2, 1));
    SongInfo song;
    for (const char* name : {"missing", "garbage", "cut"}) {
        song.musicPath = named(name);
        capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)) << name; });
        EXPECT_FALSE(hasMusic(song)) << name;
    }
    machine.audioOpen = false;
    song.musicPath = named("tone");
    capturedOutput([&] { EXPECT_FALSE(decodeMusic(song)); });
    EXPECT_FALSE(hasMusic(song));
}

INSTANTIATE_TEST_SUITE_P(Codecs, MusicDecoderFailureTest, testing::Values(Ogg, Mp3),
                         [](const testing::TestParamInfo<Codec>& info) {
                             return std::string(info.param.name);
                         });

// A tone, its bytes and its decoded length, for copies with forged fields.
class ForgedOgg : public testing::Test {
protected:
    // Must run before forge, which copies bytes and takes its pages from here. The unaltered tone
    // is decoded first to give the length that the altered copies are measured against.
    void makeOriginal(int rate, int channels, double seconds) {
        ASSERT_TRUE(makeTone("tone.ogg", rate, channels, seconds));
        SongInfo song;
        bool decoded = false;
        decodeLog(song, "tone.ogg", decoded);
        ASSERT_TRUE(decoded);
        wholeBytes = song.music.alen;
        bytes = readFile("tone.ogg");
        pages = oggPages(bytes);
    }
    // Writes the tone to path with width bytes at offset of page set to value.
    void forge(const std::string& path, const OggPage& page, size_t offset, uint64_t value, int width) {
        std::string forged = bytes;
        writeLittleEndian(forged, page.at + offset, value, width);
        // Without a matching checksum the Ogg layer would discard the page, and the forged value
        // would never be seen.
        resealPage(forged, page);
        writeFile(path, forged);
    }

    ScratchFolder folder;
    SimulatedDevices machine;
    Uint32 wholeBytes = 0;
    std::string bytes;
    std::vector<OggPage> pages;
};

TEST_F(ForgedOgg, TheDeclaredLengthIsOnlyAHint) {
    // The last page's granule position declares the stream's length.
    makeOriginal(44100, 2, 2);
    // Two seconds at 44100 Hz are about 88200 frames, so 1000 is far too small and 250000000, some
    // 94 minutes, far too large. The second would also break the twenty-minute limit if the
    // declared length were believed.
    for (uint64_t granule : {1000ull, 250000000ull}) {
        forge("forged.ogg", pages.back(), 6, granule, 8);
        SongInfo song;
        bool decoded = false;
        const std::string log = decodeLog(song, "forged.ogg", decoded);
        // Proves that the forged number was read; without this the length checks could pass on an
        // unaltered stream.
        ASSERT_NE(log.find("\nDecoded length: " + std::to_string(granule) + " samples\n"), std::string::npos);
        ASSERT_TRUE(decoded) << granule;
        // At most the last packet, which the forged end trims, is missing.
        EXPECT_LE(song.music.alen, wholeBytes) << granule;
        EXPECT_GE(song.music.alen, wholeBytes - 2048 * 2) << granule;
    }
}

TEST_F(ForgedOgg, MusicPastTwentyMinutesIsRefused) {
    // One second of samples whose header declares a tiny rate lasts long.
    makeOriginal(22050, 1, 1);
    // The original is mono at the output rate of 22050 Hz, so each source frame gave one 2-byte
    // sample.
    const uint64_t sourceFrames = wholeBytes / 2;
    struct Case {
        uint32_t rate;
        bool plays;
    };
    // 22050 frames last about 1160 seconds at 19 Hz, just under the limit of 1200, and about 2004
    // seconds at 11 Hz. In the offset, 27 + 1 passes the page header and its single segment size.
    for (const Case c : {Case{19, true}, Case{11, false}}) {
        // The identification packet: type, "vorbis", version, channels, rate.
        forge("long.ogg", pages.front(), 27 + 1 + 12, c.rate, 4);
        SongInfo song;
        bool decoded = false;
        const std::string log = decodeLog(song, "long.ogg", decoded);
        EXPECT_EQ(decoded, c.plays) << c.rate;
        EXPECT_EQ(hasMusic(song), c.plays) << c.rate;
        // The message must appear exactly when the song is refused, hence the comparison with the
        // negated flag.
        EXPECT_EQ(log.find("music longer than 20 minutes:long.ogg\n") != std::string::npos, !c.plays) << c.rate;
        if (c.plays) {
            // About 18 minutes, every frame of them picked.
            EXPECT_EQ(song.music.alen, (sourceFrames * 22050 + c.rate - 1) / c.rate * 2);
        }
    }
}

TEST_F(ForgedOgg, AStreamWithoutSamplesIsAFailure) {
    // Only the header pages (granule position 0) are kept.
    makeOriginal(22050, 1, 1);
    std::string headers;
    for (const OggPage& page : pages) {
        // The pages are copied whole, so their checksums still hold and need no resealing.
        if (bytes.compare(page.at + 6, 8, std::string(8, '\0')) == 0) headers += bytes.substr(page.at, page.length);
    }
    writeFile("silent.ogg", headers);
    SongInfo song;
    // Starts as true so that the check below sees decodeMusic's own false.
    bool decoded = true;
    const std::string log = decodeLog(song, "silent.ogg", decoded);
    EXPECT_FALSE(decoded);
    EXPECT_FALSE(hasMusic(song));
    EXPECT_NE(log.find("no sound in the music file:silent.ogg\n"), std::string::npos) << log;
}

TEST(MusicDecoder, CorruptMiddleOfAnOggStreamNeitherCrashesNorHangs) {
    ScratchFolder folder;
    SimulatedDevices machine;
    ASSERT_TRUE(makeTone("tone.ogg", 44100, 2, 3));
    std::string bytes = readFile("tone.ogg");
    for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; i += 7) bytes[i] = static_cast<char>(i);
    writeFile("tone.ogg", bytes);
    SongInfo song;
    song.musicPath = "tone.ogg";
    capturedOutput([&] { decodeMusic(song); });
    SUCCEED();
}

TEST(MusicDecoder, AnMp3DamagedInTheMiddleKeepsItsUndamagedHalf) {
    ScratchFolder folder;
    SimulatedDevices machine;
    ASSERT_TRUE(makeTone("tone.mp3", 44100, 2, 2));
    std::string damaged = readFile("tone.mp3");
    for (size_t i = damaged.size() / 4; i < damaged.size() / 2; i += 3)
        damaged[i] = static_cast<char>(i * 13);
    writeFile("damaged.mp3", damaged);
    SongInfo song;
    song.musicPath = "damaged.mp3";
    capturedOutput([&] { EXPECT_TRUE(decodeMusic(song)); });
    EXPECT_GT(song.music.alen, 22050u * 2 / 2);  // the undamaged half at least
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
    // Seeking after our decode makes the mixer's decoder work again on its own stream.
    EXPECT_EQ(Mix_SetMusicPosition(0.5), 0);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

}  // namespace
