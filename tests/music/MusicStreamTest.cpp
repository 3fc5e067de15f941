// What a stream decodes to and whether it calls itself damaged: a cut file
// is damaged, scattered gaps are skipped without ending the song, each
// link of a chained Ogg is picked at its own rate, and headers of more than
// a megabyte are read past (an MP3's tag) or refused (an Ogg's comments).
#include "music/MusicStream.h"
#include "music/OggHeaders.h"
#include "simulation/SimulatedDevices.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct Decoded {
    bool opened = false;
    bool damaged = false;
    uint64_t frames = 0;
    std::string output;  // what the console was told
};

Decoded decodeStream(const std::string& path) {
    Decoded result;
    result.output = capturedOutput([&] {
        std::unique_ptr<MusicStream> stream = MusicStream::open(path, 0);
        if (!stream) return;
        stream->decodeAll();
        result.opened = true;
        result.damaged = stream->damaged();
        result.frames = stream->frames();
    });
    return result;
}

// The file's Ogg pages, at their offsets.
std::vector<size_t> pageOffsets(const std::string& bytes) {
    std::vector<size_t> pages;
    for (size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 4)) pages.push_back(at);
    return pages;
}

TEST(MusicStreamTest, ACutFileIsDamagedAndScatteredGapsAreSkippedToTheEnd) {
    ScratchFolder folder;
    SimulatedDevices machine;
    ASSERT_TRUE(makeTone("tone.ogg", 44100, 2, 4));
    ASSERT_TRUE(makeTone("tone.mp3", 44100, 2, 4));
    // 300 s, about 200 pages: every other page of the first 140 fails its
    // check, 70 gaps in all, each followed by sound.
    ASSERT_TRUE(makeTone("long.ogg", 44100, 2, 300));
    const auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    const auto gaps = [](const std::string& bytes) {
        std::string damaged = bytes;
        const std::vector<size_t> pages = pageOffsets(bytes);
        for (size_t k = 3; k < 143 && k + 1 < pages.size(); k += 2) damaged[pages[k] + 200] ^= 0x55;
        return damaged;
    };
    const struct {
        const char* from;
        std::function<std::string(const std::string&)> change;
        bool damaged;
        double keptShare;  // of the whole file's frames, at least
    } cases[] = {
        {"tone.ogg", nullptr, false, 1.0}, {"tone.mp3", nullptr, false, 1.0}, {"tone.ogg", cut, true, 0.25},
        {"tone.mp3", cut, true, 0.4},      {"long.ogg", gaps, true, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.change ? " changed" : " whole"));
        const Decoded whole = decodeStream(c.from);
        ASSERT_TRUE(whole.opened);
        ASSERT_FALSE(whole.damaged);
        Decoded changed = whole;
        if (c.change) {
            const std::string path = std::string("changed-") + c.from;  // the name says the format
            writeFile(path, c.change(readFile(c.from)));
            changed = decodeStream(path);
        }
        ASSERT_TRUE(changed.opened);
        EXPECT_EQ(changed.damaged, c.damaged);
        EXPECT_GE(changed.frames, static_cast<uint64_t>(std::ceil(whole.frames * c.keptShare)));
        EXPECT_LE(changed.frames, whole.frames);
    }
}

TEST(MusicStreamTest, EachLinkOfAChainedOggIsPickedAtItsOwnRate) {
    ScratchFolder folder;
    SimulatedDevices machine;  // 22050 Hz output
    // The channels alike, only the rate changes from link to link.
    const struct {
        int rate;
        double seconds;
    } links[] = {{8000, 1}, {44100, 2}, {11025, 1}};
    std::string chain;
    uint64_t expected = 0;
    int serial = 0;
    for (const auto& link : links) {
        ASSERT_TRUE(makeTone("link.ogg", link.rate, 1, link.seconds, ++serial));
        chain += readFile("link.ogg");
        const Decoded alone = decodeStream("link.ogg");
        ASSERT_TRUE(alone.opened);
        EXPECT_NEAR(static_cast<double>(alone.frames), link.seconds * 22050, 22050 * 0.3);
        expected += alone.frames;
    }
    writeFile("chain.ogg", chain);
    const Decoded decoded = decodeStream("chain.ogg");
    ASSERT_TRUE(decoded.opened);
    EXPECT_FALSE(decoded.damaged);
    // Each link gives what it gives alone, give or take the picker's last frame.
    EXPECT_NEAR(static_cast<double>(decoded.frames), static_cast<double>(expected), 3);
}

TEST(MusicStreamTest, HeadersOverAMegabyteAreReadPastOrRefusedWithAReason) {
    ScratchFolder folder;
    SimulatedDevices machine;
    const long Big = 2 * 1024 * 1024;
    ASSERT_TRUE(makeTone("tone.mp3", 44100, 2, 2));
    ASSERT_TRUE(makeTone("tone.ogg", 44100, 2, 2));
    ASSERT_TRUE(makeTone("big.ogg", 44100, 2, 2, 1, Big));
    ASSERT_TRUE(makeTone("near.ogg", 44100, 2, 2, 1, 1000 * 1000));  // within the bound
    ASSERT_TRUE(makeTone("link.ogg", 44100, 2, 2, 2, Big));
    writeFile("chained.ogg", readFile("tone.ogg") + readFile("link.ogg"));  // the second link's comments
    writeFile("after-junk.ogg", std::string(5000, 'O') + readFile("big.ogg"));  // the decoder finds the pages
    // An ID3v2 tag's size: four 7-bit bytes.
    const uint32_t tag = static_cast<uint32_t>(Big);
    std::string header = {'I', 'D', '3', 3, 0, 0};
    for (int shift : {21, 14, 7, 0}) header += static_cast<char>((tag >> shift) & 0x7f);
    writeFile("tagged.mp3", header + std::string(tag, '\0') + readFile("tone.mp3"));
    const Decoded plainMp3 = decodeStream("tone.mp3");
    const Decoded plainOgg = decodeStream("tone.ogg");
    // The game reads the first link's headers only; a later link's comments
    // are found by the checker's walk over every page.
    const struct {
        const char* path;
        bool refused;
        bool anyLinkTooLarge;
        uint64_t frames;
    } cases[] = {{"big.ogg", true, true, 0},
                 {"chained.ogg", false, true, 2 * plainOgg.frames},
                 {"after-junk.ogg", true, true, 0},
                 {"near.ogg", false, false, plainOgg.frames},
                 {"tagged.mp3", false, false, plainMp3.frames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(oggCommentsTooLarge(c.path), c.refused);
        EXPECT_EQ(oggCommentsTooLarge(c.path, OggLinks::Every), c.anyLinkTooLarge);
        const Decoded decoded = decodeStream(c.path);
        EXPECT_EQ(decoded.opened, !c.refused);
        EXPECT_EQ(decoded.output.find(commentsTooLargeLine(c.path) + "\n") != std::string::npos, c.refused);
        EXPECT_EQ(decoded.frames, c.frames);
        EXPECT_FALSE(decoded.damaged);
        // No comment is shown past its first kilobyte.
        size_t longest = 0;
        for (size_t at = 0, end; at < decoded.output.size(); at = end + 1) {
            end = decoded.output.find('\n', at);
            if (end == std::string::npos) end = decoded.output.size();
            longest = std::max(longest, end - at);
        }
        EXPECT_LE(longest, 1024u);
    }
}

}  // namespace
