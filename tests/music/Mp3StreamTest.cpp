// MP3 frames as libmad gives them, without the tags and the info frame;
// damaged files end without a crash or a hang.
#include "mp3/Mp3Stream.h"
#include "support/Fixtures.h"
#include "support/Mp3Reference.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

std::vector<int16_t> readAll(Mp3Stream& mp3) {
    std::vector<int16_t> all, frame;
    while (mp3.read(frame)) all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

TEST(Mp3Stream, SamplesMatchABareLibmadLoopWithoutTagsOrInfoFrame) {
    ScratchFolder folder;
    for (auto [rate, channels] : {std::pair{22050, 1}, std::pair{44100, 2}, std::pair{48000, 2}}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
        ASSERT_TRUE(makeTone("tone.mp3", rate, channels, 2.5));
        int referenceChannels = 0;
        long referenceRate = 0;
        const std::vector<int16_t> reference =
            referenceMp3Samples("tone.mp3", referenceChannels, referenceRate);
        ASSERT_EQ(referenceChannels, channels);
        ASSERT_EQ(referenceRate, rate);
        // An ID3v1 tag at the end is no frame either.
        writeFile("tagged.mp3", readFile("tone.mp3") + "TAG" + std::string(125, '\xff'));
        for (const char* path : {"tone.mp3", "tagged.mp3"}) {
            auto mp3 = Mp3Stream::open(path);
            ASSERT_TRUE(mp3);
            EXPECT_EQ(mp3->channels(), channels);
            EXPECT_EQ(mp3->rate(), rate);
            EXPECT_EQ(mp3->encoder().rfind("LAME", 0), 0u) << mp3->encoder();
            const std::vector<int16_t> samples = readAll(*mp3);
            EXPECT_TRUE(samples == reference) << path;
            // The info frame counts whole frames, the encoder's delay and padding included.
            EXPECT_EQ(mp3->declaredSamples(), samples.size() / channels);
        }
    }
}

TEST(Mp3Stream, WhatIsNoMp3DoesNotOpen) {
    ScratchFolder folder;
    writeFile("empty.mp3", "");
    writeFile("garbage.mp3", std::string(20000, 'x'));
    writeFile("tagonly.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + std::string(16, '\0'));
    for (const char* path : {"missing.mp3", "empty.mp3", "garbage.mp3", "tagonly.mp3"}) {
        EXPECT_FALSE(Mp3Stream::open(path)) << path;
    }
}

TEST(Mp3Stream, DamagedAndCutFilesDecodeWhatTheyCanAndEnd) {
    ScratchFolder folder;
    ASSERT_TRUE(makeTone("tone.mp3", 44100, 2, 3));
    const std::string whole = readFile("tone.mp3");
    std::string damaged = whole;
    for (size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 5)
        damaged[i] = static_cast<char>(i * 7);
    writeFile("damaged.mp3", damaged);
    writeFile("cut.mp3", whole.substr(0, whole.size() / 2 + 333));
    // A tag that claims to run past the end of the file.
    writeFile("longtag.mp3",
              whole.substr(0, whole.size() / 2) + "ID3\x04" + std::string("\x00\x00\x7f\x7f\x7f\x7f", 6));
    std::vector<int16_t> frame;
    for (const char* path : {"damaged.mp3", "cut.mp3", "longtag.mp3"}) {
        auto mp3 = Mp3Stream::open(path);
        ASSERT_TRUE(mp3) << path;
        const size_t samples = readAll(*mp3).size();
        EXPECT_GT(samples, 44100u) << path;
        EXPECT_LT(samples, 3u * 44100 * 2) << path;
        EXPECT_FALSE(mp3->read(frame));  // stays ended
    }
}

}  // namespace
