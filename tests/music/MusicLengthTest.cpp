// The length read from a music file's headers against the length its
// decoding gives, for both kinds and at rates the mixer picks from.
#include "charts/SongInfo.h"
#include "music/MusicDecoder.h"
#include "music/MusicLength.h"
#include "simulation/SimulatedDevices.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicLength, HeadersGiveTheLengthDecodingGives) {
    ScratchFolder folder;
    SimulatedDevices machine;
    const struct {
        const char* name;
        int rate, channels;
        double seconds;
    } cases[] = {
        {"a.ogg", 44100, 2, 3.5}, {"b.ogg", 8000, 1, 2}, {"c.ogg", 22050, 1, 1},
        {"d.mp3", 44100, 2, 3.5}, {"e.mp3", 22050, 1, 2}, {"f.mp3", 32000, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeTone(c.name, c.rate, c.channels, c.seconds));
        SongInfo song;
        song.musicPath = c.name;
        bool decoded = false;
        capturedOutput([&] { decoded = decodeMusic(song); });
        ASSERT_TRUE(decoded);
        EXPECT_DOUBLE_EQ(probeMusicMs(c.name), musicLengthMs(song));
    }
    // Without its leading Info frame an MP3 is timed frame header by frame header.
    std::string bare = readFile("d.mp3");
    const size_t info = bare.find("Info");
    ASSERT_NE(info, std::string::npos);
    bare.replace(info, 4, "Gone");  // now an audio frame of its own, decoded as one too
    writeFile("bare.mp3", bare);
    SongInfo song;
    song.musicPath = "bare.mp3";
    bool decoded = false;
    capturedOutput([&] { decoded = decodeMusic(song); });
    ASSERT_TRUE(decoded);
    EXPECT_DOUBLE_EQ(probeMusicMs("bare.mp3"), musicLengthMs(song));
    EXPECT_GT(musicLengthMs(song), 3500);
    // No stream to read, or no mixer to read it for: unsure, so the caller decodes.
    writeFile("broken.ogg", std::string(3000, 'x'));
    writeFile("broken.mp3", std::string(3000, 'x'));
    for (const char* path : {"broken.ogg", "broken.mp3", "absent.ogg"}) EXPECT_LT(probeMusicMs(path), 0) << path;
    machine.audioOpen = false;
    EXPECT_LT(probeMusicMs("a.ogg"), 0);
}

}  // namespace
