// The player's settings file: the audio offset read at start-up, and
// stored without disturbing the file's other lines.
#include <gtest/gtest.h>

#include "library/Options.h"
#include "library/Settings.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

// GoogleTest builds a new fixture for each test, so options starts at its defaults there, but
// within a test it carries over from one read to the next.
class SettingsTest : public testing::Test {
protected:
    ScratchFolder folder;
    PlayerOptions options;  // what each read fills
};

// Each row's line need only be part of the output, so the shorter rows check just the telling
// words. In the last row offset=15 is followed by offset=oops: the last line decides even when it
// is bad, so the result is 0, not 15.
TEST_F(SettingsTest, OffsetFromTheFileOrZeroWithALineSayingWhy) {
    const struct {
        const char* contents;  // nullptr: no file
        int32_t offset;
        const char* line;
    } cases[] = {
        {nullptr, 0, "settings: ./res/settings not found, offset 0 ms\n"},
        {"", 0, "settings: no offset in ./res/settings, offset 0 ms\n"},
        {"\n\n# just a comment\n", 0, "settings: no offset in ./res/settings, offset 0 ms\n"},
        {"offset=37\n", 37, "offset=37\n"},
        {"  offset = -20 \r\n", -20, "offset=-20\n"},
        {"offset=+1000", 1000, "offset=1000\n"},
        {"offset=-1000\n", -1000, "offset=-1000\n"},
        {"offset=1001\n", 0,
         "settings: offset \"1001\" in ./res/settings is not a whole number of ms from -1000 to 1000, offset "
         "0 ms\n"},
        {"offset=99999999999999999999\n", 0, "is not a whole number of ms"},
        {"offset=12ms\n", 0, "settings: offset \"12ms\" in"},
        {"offset=\n", 0, "settings: offset \"\" in"},
        {"offset=1.5\n", 0, "settings: offset \"1.5\" in"},
        {"\x7f"
         "ELF\x01\x02\xff\xfe",
         0, "settings: line 1 of ./res/settings is not name=value"},
        {"volume=3\noffset=15\n", 15, "settings: unknown setting volume in ./res/settings\n"},
        {"offset=15\noffset=oops\n", 0, "settings: offset \"oops\" in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "(no file)");
        // Without this the row with no file would pass only while it stands first; later, the file
        // of the row before would answer for it.
        std::remove("res/settings");
        if (c.contents) writeFile("res/settings", c.contents);
        // No row expects 99, so a read that left the old offset alone on a missing or bad line
        // would fail here.
        options.audioOffsetMs = 99;
        const std::string output = capturedOutput([&] { readSettings(options); });
        EXPECT_EQ(options.audioOffsetMs, c.offset);
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
    }
}

// Options are not reset between rows, so the rows also show that a read puts back the default of a
// setting its file lacks: the C450 row leaves the order at Rating, and the speed=x9 row after it,
// with no order line, must give Title.
TEST_F(SettingsTest, EveryOptionReadsFromTodaysAndOlderFilesOrStaysAtItsDefaultWithALine) {
    const struct {
        const char* contents;
        const char* speed;
        bool noFail, reverse;
        SongOrder order;
        const char* line;  // "" for none
    } cases[] = {
        {"offset=0\n", "x1", false, false, SongOrder::Title, ""},
        // Written before the speeds had a letter, and before reverse and the order.
        {"offset=0\nspeed=1.5\nlife=nofail\n", "x1.5", true, false, SongOrder::Title, ""},
        {"speed=3\n", "x3", false, false, SongOrder::Title, ""},
        {"speed = x0.75 \r\nreverse=on\norder=tempo\n", "x0.75", false, true, SongOrder::Tempo, ""},
        {"speed=C450\nlife=normal\nreverse=off\norder=RATING\n", "C450", false, false, SongOrder::Rating, ""},
        {"speed=x9\n", "x1", false, false, SongOrder::Title,
         "settings: speed \"x9\" in ./res/settings is not x0.5 to x8 or C100 to C1000, speed x1\n"},
        {"reverse=yes\n", "x1", false, false, SongOrder::Title,
         "settings: reverse \"yes\" in ./res/settings is not on or off, reverse off\n"},
        {"order=bpm\n", "x1", false, false, SongOrder::Title,
         "settings: order \"bpm\" in ./res/settings is not title, artist, tempo or rating, order title\n"},
        {"order=artist\norder=title\n", "x1", false, false, SongOrder::Title, ""},  // the last line decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        writeFile("res/settings", c.contents);
        const std::string output = capturedOutput([&] { readSettings(options); });
        EXPECT_EQ(options.speed.text(), c.speed);
        EXPECT_EQ(options.noFail, c.noFail);
        EXPECT_EQ(options.reverse, c.reverse);
        EXPECT_EQ(options.order, c.order);
        EXPECT_TRUE(options.rate.normal());
        if (*c.line) {
            EXPECT_NE(output.find(c.line), std::string::npos) << output;
        }
    }
}

// Sixteen rewrites run over one file, four speeds by four orders, each starting from what the one
// before left, so repeated or lost lines would show in the final comparison.
TEST_F(SettingsTest, StoredOptionsReadBackAsTheyWereInOneRewriteKeepingTheOtherLines) {
    writeFile("res/settings", "# mine\r\nspeed=2\r\noffset=12\nlife=normal\nspeed=3\nextra=1");
    // Both ends of each kind of speed: 2 and 32 quarters are x0.5 and x8.
    for (const ScrollSpeed speed : {ScrollSpeed::followingTempo(2), ScrollSpeed::followingTempo(32),
                                    ScrollSpeed::constant(100), ScrollSpeed::constant(1000)}) {
        for (SongOrder order : {SongOrder::Title, SongOrder::Artist, SongOrder::Tempo, SongOrder::Rating}) {
            PlayerOptions stored;
            stored.speed = speed;
            stored.order = order;
            // Tied to the order so that the loop stores both flags as on and as off: noFail is on
            // for Artist alone, reverse is off for Tempo alone.
            stored.noFail = order == SongOrder::Artist;
            stored.reverse = order != SongOrder::Tempo;
            stored.rate = PracticeRate::ofPercent(75);
            ASSERT_TRUE(writePlayerOptions(stored));
            capturedOutput([&] { readSettings(options); });
            SCOPED_TRACE(speed.text() + " " + songOrderName(order));
            EXPECT_EQ(options.speed, speed);
            EXPECT_EQ(options.order, order);
            EXPECT_EQ(options.noFail, stored.noFail);
            EXPECT_EQ(options.reverse, stored.reverse);
            EXPECT_TRUE(options.rate.normal());  // never stored
            EXPECT_EQ(options.audioOffsetMs, 12);
        }
    }
    // The last round stored C1000 and Rating. The first speed line is replaced where it stands and
    // keeps its CRLF, the second is dropped, extra=1 gains the line end it lacked, and reverse and
    // order, which the file began without, are added after it.
    EXPECT_EQ(readFile("res/settings"),
              "# mine\r\nspeed=C1000\r\noffset=12\nlife=normal\nextra=1\nreverse=on\norder=rating\n");
}

// A value of 1048576 digits must be refused like other bad offsets, and output under 1000
// characters shows that the message does not repeat it whole.
TEST_F(SettingsTest, HugeOrEndlessLinesAreRefusedWithoutReadingThemWhole) {
    writeFile("res/settings", "offset=" + std::string(1 << 20, '1') + "\n");
    const std::string output = capturedOutput([&] { readSettings(options); });
    EXPECT_EQ(options.audioOffsetMs, 0);
    EXPECT_NE(output.find("is not a whole number of ms"), std::string::npos);
    EXPECT_LT(output.size(), 1000u);
}

TEST_F(SettingsTest, StoringTheOffsetKeepsTheOtherLinesAndTheOptionsFile) {
    // The length is given because the bytes hold NULs, at which a plain C string would end.
    writeFile("res/options", std::string("\xff\x00\x01\x00\x60", 5));
    EXPECT_TRUE(writeAudioOffset(-35));
    EXPECT_EQ(readFile("res/settings"), "offset=-35\n");
    // The first offset line takes the new value where it stands and the second goes. Were it left,
    // a later read, where the last line decides, would bring back 11.
    writeFile("res/settings", "# mine\noffset=10\nvolume=2\noffset=11\n");
    EXPECT_TRUE(writeAudioOffset(42));
    EXPECT_EQ(readFile("res/settings"), "# mine\noffset=42\nvolume=2\n");
    capturedOutput([&] { readSettings(options); });
    EXPECT_EQ(options.audioOffsetMs, 42);
    EXPECT_EQ(readFile("res/options"), std::string("\xff\x00\x01\x00\x60", 5));
}

TEST_F(SettingsTest, StoringTheOffsetKeepsLongFilesWholeAndLeavesTooLargeOnesAlone) {
    // Past the start-up reading's caps: more than 100 lines, one of 300
    // characters, a CRLF offset line, a NUL byte, no line end at the end.
    std::string before;
    for (int i = 0; i < 150; ++i) {
        before += "note" + std::to_string(i) + "=" + std::string(i == 120 ? 300 : 3, 'x') + "\n";
    }
    before += std::string("nul=a\0b\n", 8);
    const std::string mine = before + "offset = 7\r\nlast=1";
    writeFile("res/settings", mine);
    EXPECT_TRUE(writeAudioOffset(42));
    EXPECT_EQ(readFile("res/settings"), before + "offset=42\r\nlast=1");
    // No offset line and no final line end: a line end must be added first, or the result would
    // read last=1offset=-3.
    writeFile("res/settings", before + "last=1");
    EXPECT_TRUE(writeAudioOffset(-3));
    EXPECT_EQ(readFile("res/settings"), before + "last=1\noffset=-3\n");

    // Exactly 1 MiB is rewritten; one byte more is refused, the file kept.
    const std::string filler = "# " + std::string((1 << 20) - 3, 'x') + "\n";
    // 2 + 1048573 + 1 bytes make exactly 1048576. The limit is on the file read, not on the
    // result, which grows by the 9 bytes of the new line.
    writeFile("res/settings", filler);
    EXPECT_TRUE(writeAudioOffset(5));
    EXPECT_TRUE(readFile("res/settings") == filler + "offset=5\n");  // no megabyte in a failure message
    const std::string large = filler + "\n";
    writeFile("res/settings", large);
    const std::string said = capturedOutput([] { EXPECT_FALSE(writeAudioOffset(6)); });
    EXPECT_EQ(said,
              "settings: ./res/settings cannot be read whole or is over 1048576 bytes, offset not stored\n");
    EXPECT_TRUE(readFile("res/settings") == large);
}

}  // namespace
