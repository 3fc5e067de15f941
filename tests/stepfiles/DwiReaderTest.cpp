#include "stepfiles/DwiReader.h"
#include "steptext/ByteSearch.h"
#include "steptext/LineReader.h"
#include "stepfiles/Utf8Text.h"
#include "support/TestFiles.h"

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// A song read from the given step-file text, prepared as the game prepares it.
class Read {
public:
    explicit Read(const std::string& text, bool headerOnly = false) {
        writeFile(path, text);
        song.clearCharts();
        opened = readDwi(song, path, headerOnly);
    }
    std::vector<StepSongItem*> items(int difficulty = Basic) {
        const auto& list = song.chart(difficulty).items;
        return {list.begin(), list.end()};
    }
    ScratchFolder folder;
    std::string path = folder.path() + "/song.dwi";
    SongInfo song;
    bool opened = false;
};

struct Step {
    uint16_t kind;
    int direction;
    double time;
    double beat;
    double endTime;
};

void expectSteps(const std::vector<StepSongItem*>& items, const std::vector<Step>& expected,
                 double tolerance = 1e-9) {
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->kind, expected[i].kind) << "item " << i;
        EXPECT_EQ(items[i]->getDirection(), expected[i].direction) << "item " << i;
        EXPECT_NEAR(items[i]->getTime(), expected[i].time, tolerance) << "item " << i;
        EXPECT_NEAR(items[i]->getBeat(), expected[i].beat, tolerance) << "item " << i;
        if (items[i]->kind == ItemHold) {
            EXPECT_NEAR(static_cast<StepSongHold*>(items[i])->getEndTime(), expected[i].endTime, tolerance)
                << "item " << i;
        }
    }
}

const std::string Header = "#BPM:120;\n#GAP:500;\n";

// What one chart of a file holds: its rating and its steps in order.
struct ChartSteps {
    int difficulty;
    int rating;
    std::vector<Step> steps;
};

// A step file's text and the charts read from it. Under the header's 120
// BPM the first step lies at 372 ms and each eighth lasts 250 ms.
struct StepsCase {
    const char* name;
    std::string text;
    std::vector<ChartSteps> charts;
    double tolerance = 1e-9;
};

void PrintTo(const StepsCase& c, std::ostream* out) {
    *out << c.name;
}

// Steps on the down panel at these beats and times.
std::vector<Step> downSteps(const std::vector<std::pair<double, double>>& beatsAndTimes) {
    std::vector<Step> steps;
    for (const auto& [beat, time] : beatsAndTimes) steps.push_back({ItemTap, 2, time, beat, 0});
    return steps;
}

// Four eighths on the down panel, timed as given.
std::vector<Step> fourEighths(double a, double b, double c, double d) {
    return downSteps({{0, a}, {0.5, b}, {1, c}, {1.5, d}});
}

// Six triplet steps on the down panel: one beat from the origin.
std::vector<Step> sixTriplets() {
    std::vector<Step> steps;
    for (int k = 0; k < 6; ++k) steps.push_back({ItemTap, 2, 372 + 2000.0 / 24 * k, k / 6.0, 0});
    return steps;
}

std::vector<Step> joined(std::vector<Step> first, const std::vector<Step>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const std::string TinyTempo = "#BPM:0." + std::string(320, '0') + "1;\n";

const std::vector<StepsCase> StepsCases = {
    {"ChartOriginAndEighthSteps",
     Header + "#SINGLE:BASIC:3:2046;\n",
     {{Basic, 3, {{ItemTap, 2, 372, 0, 0}, {ItemTap, 1, 872, 1, 0}, {ItemTap, 4, 1122, 1.5, 0}}}}},
    {"HoldSyntaxMakesATapAndAHoldClosedByTheNextStep",
     Header + "#SINGLE:BASIC:1:4!4004;\n",
     {{Basic, 1, {{ItemTap, 1, 372, 0, 0}, {ItemHold, 1, 372, 0, 1122}}}}},
    // The tap's advance reaches the change at beat 0.5; "!" goes back to the
    // tap and the hold's own advance meets the change again.
    {"HoldAfterAStepThatCrossedATempoChangeStaysWithItsTap",
     Header + "#CHANGEBPM:2=60;\n#SINGLE:BASIC:1:4!4004;\n",
     {{Basic, 1, {{ItemTap, 1, 372, 0, 0}, {ItemHold, 1, 372, 0, 1622}}}}},
    // Before the chart's first step "!" steps back one eighth.
    {"HoldMarkBeforeTheFirstStepStepsBackAnEighth",
     Header + "#SINGLE:BASIC:1:!4;\n",
     {{Basic, 1, {{ItemHold, 1, 122, -0.5, 0}}}}},
    {"TrailingHoldMarkDoesNotReachIntoTheNextChart",
     Header + "#SINGLE:BASIC:1:24!;\n#SINGLE:ANOTHER:2:4004;\n",
     {{Another, 2, {{ItemTap, 1, 372, 0, 0}, {ItemTap, 1, 1122, 1.5, 0}}}}},
    // B (left+right) then holds on both; only the right one is released.
    {"HoldsInJumpsAndLeftOpen",
     Header + "#SINGLE:BASIC:1:B!B06;\n",
     {{Basic,
       1,
       {{ItemTap, 1, 372, 0, 0},
        {ItemTap, 4, 372, 0, 0},
        {ItemHold, 1, 372, 0, 0},
        {ItemHold, 4, 372, 0, 872}}}}},
    // Brackets change the subdivision; a closing one of any kind ends it.
    {"SixteenthsInParentheses",
     Header + "#SINGLE:BASIC:1:(22)2;\n",
     {{Basic, 1, downSteps({{0, 372}, {0.25, 372 + 125}, {0.5, 622}})}}},
    {"TripletsInSquareBrackets",
     Header + "#SINGLE:BASIC:1:[22]2;\n",
     {{Basic, 1, downSteps({{0, 372}, {1.0 / 6, 372 + 2000.0 / 24}, {1.0 / 3, 372 + 2000.0 / 12}})}}},
    {"SixtyFourthsInBraces",
     Header + "#SINGLE:BASIC:1:{22}2;\n",
     {{Basic, 1, downSteps({{0, 372}, {0.0625, 372 + 31.25}, {0.125, 372 + 62.5}})}}},
    {"HundredNinetySecondsInQuotes",
     Header + "#SINGLE:BASIC:1:`22'2;\n",
     {{Basic, 1, downSteps({{0, 372}, {1.0 / 48, 372 + 2000.0 / 192}, {1.0 / 24, 372 + 2000.0 / 96}})}}},
    {"AClosingBracketOfAnotherKindEndsTheGroup",
     Header + "#SINGLE:BASIC:1:(2]22;\n",
     {{Basic, 1, downSteps({{0, 372}, {0.25, 372 + 125}, {0.75, 372 + 375}})}}},
    {"AnOpeningBracketInsideAGroupTakesOver",
     Header + "#SINGLE:BASIC:1:[2(2)2;\n",
     {{Basic, 1,
       downSteps({{0, 372}, {1.0 / 6, 372 + 2000.0 / 24}, {1.0 / 6 + 0.25, 372 + 2000.0 / 24 + 125}})}}},
    // At beat 1 the tempo doubles: eighths become 125 ms.
    {"TempoChangeAppliesFromItsBeat",
     Header + "#CHANGEBPM:4=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 622, 872, 997)}}},
    // Six triplet steps make one beat with rounding error; the change at beat 2 must apply.
    {"TempoChangeAfterATripletGroupStillApplies",
     Header + "#CHANGEBPM:8=240;\n#SINGLE:BASIC:1:[222222]2222;\n",
     {{Basic, 1,
       joined(sixTriplets(),
              downSteps({{1, 872}, {1.5, 1122}, {2, 372 + 500 + 500}, {2.5, 372 + 500 + 500 + 125}}))}},
     1e-6},
    // A step that crosses changes is timed stretch by stretch.
    // Beat 0.75: 125 ms at 120, then 62.5 at 240.
    {"TempoChangeInsideAStep",
     Header + "#CHANGEBPM:3=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 622, 809.5, 934.5)}}},
    // From the origin on: every eighth 125 ms.
    {"TempoChangeAtTheOrigin",
     Header + "#CHANGEBPM:0=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 497, 622, 747)}}},
    // Beats 0.25 and 0.375 in one step, in beat order whatever the file order.
    {"TwoTempoChangesInsideOneStep",
     Header + "#CHANGEBPM:1=240,1.5=60;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 497 + 31.25 + 125, 1153.25, 1653.25)}}},
    {"TwoTempoChangesInsideOneStepWrittenOutOfOrder",
     Header + "#CHANGEBPM:1.5=60,1=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 497 + 31.25 + 125, 1153.25, 1653.25)}}},
    {"TwoTempoChangesOnOneBeatTheLastInTheFileHolds",
     Header + "#CHANGEBPM:3=60,3=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 622, 809.5, 934.5)}}},
    {"TempoChangePastTheChartsEndChangesNothing",
     Header + "#CHANGEBPM:41=240;\n#SINGLE:BASIC:1:2222;\n",
     {{Basic, 1, fourEighths(372, 622, 872, 1122)}}},
    // As in a real pack: a change at beat 34.75 met by eighth steps; 125 BPM
    // from there. Beat 34.5 lies at 372 + 69 x 250.
    {"TempoChangeMetByEighthStepsAsInARealPack",
     Header + "#CHANGEBPM:139=125;\n#SINGLE:BASIC:1:" + std::string(69, '0') + "222;\n",
     {{Basic, 1, downSteps({{34.5, 17622}, {35, 17622 + 125 + 120}, {35.5, 17622 + 125 + 120 + 240}})}}},
    // The change at beat 0.25 halves the tempo inside the first step: it ends
    // at 372 + 125 + 250. "!" goes back to beat 0 at 120 BPM; the hold's own
    // step crosses the change again, and the release at beat 1.5 lies two
    // eighths of 500 ms later.
    {"HoldMarkAfterAStepAcrossATempoChangeCrossesItAgain",
     Header + "#CHANGEBPM:1=60;\n#SINGLE:BASIC:1:4!4004;\n",
     {{Basic, 1, {{ItemTap, 1, 372, 0, 0}, {ItemHold, 1, 372, 0, 1747}}}}},
    // Back across several changes, and the next chart starts at the base tempo again.
    {"HoldMarkBackAcrossSeveralTempoChanges",
     Header + "#CHANGEBPM:1=240,1.5=60;\n#SINGLE:BASIC:1:4!44;\n#SINGLE:ANOTHER:1:22;\n",
     {{Basic, 1, {{ItemTap, 1, 372, 0, 0}, {ItemHold, 1, 372, 0, 653.25}}},
      {Another, 1, downSteps({{0, 372}, {0.5, 653.25}})}}},
    {"AngleBracketsAndUnknownCharactersAreIgnored",
     Header + "#SINGLE:BASIC:1:<24>5xZ ;\n",
     {{Basic, 1, {{ItemTap, 2, 372, 0, 0}, {ItemTap, 1, 622, 0.5, 0}}}}},
    {"FileWithoutSingleChartsGivesFourEmptyCharts",
     Header + "#DOUBLE:BASIC:3:22222222;\n",
     {{Basic, 0, {}}, {Another, 0, {}}, {Maniac, 0, {}}, {SManiac, 0, {}}}},
    // The change at beat 0.5 applies after its second step.
    {"SecondChartStartsAtTheBaseTempoOverManyLines",
     Header + "#CHANGEBPM:2=240;\n#SINGLE:BASIC:1:\r\n2222\r\n;\r\n#SINGLE:MANIAC:9:\r\n22\r\n22;\r\n",
     {{Maniac, 9, fourEighths(372, 622, 747, 872)}}},
    {"LongLinesAreReadWholeAndReadingGoesOn",
     Header + "#SINGLE:BASIC:1:" + std::string(5000, '0') + "2;\n#SINGLE:ANOTHER:2:4;\n",
     {{Basic, 1, downSteps({{2500, 372 + 5000 * 250}})}, {Another, 2, {{ItemTap, 1, 372, 0, 0}}}}},
    {"HoldLeftOpenDoesNotReachIntoTheNextChart",
     Header + "#SINGLE:BASIC:1:4!4;\n#SINGLE:ANOTHER:2:04;\n",
     {{Basic, 1, {{ItemTap, 1, 372, 0, 0}, {ItemHold, 1, 372, 0, 0}}},
      {Another, 2, {{ItemTap, 1, 622, 0.5, 0}}}}},
    // A base tempo that is missing or not a usable number keeps the ratings but no steps.
    {"NoBaseTempo", "#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
    {"BaseTempoZero", "#BPM:0;\n#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
    {"BaseTempoNegative", "#BPM:-120;\n#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
    {"BaseTempoInfinite", "#BPM:inf;\n#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
    {"BaseTempoNotANumber", "#BPM:nan;\n#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
    {"BaseTempoTooSmallForAnyStepToEnd", TinyTempo + "#SINGLE:BASIC:5:2222;\n", {{Basic, 5, {}}}},
};

class DwiSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(DwiSteps, AreTheChartsWritten) {
    const StepsCase& c = GetParam();
    Read read(c.text);
    EXPECT_TRUE(read.opened);
    for (const ChartSteps& chart : c.charts) {
        SCOPED_TRACE("chart " + std::to_string(chart.difficulty));
        EXPECT_EQ(read.song.chart(chart.difficulty).rating, chart.rating);
        expectSteps(read.items(chart.difficulty), chart.steps, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DwiSteps, testing::ValuesIn(StepsCases),
                         [](const testing::TestParamInfo<StepsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DwiReader, HoldInsideABracketGroupGoesBackByTheTripletStepItTook) {
    Read triplets(Header + "#CHANGEBPM:4=60;\n#SINGLE:BASIC:1:[222222!2]0004;\n");
    const auto items = triplets.items();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[6]->kind, ItemHold);
    EXPECT_EQ(items[6]->getTime(), items[5]->getTime());
    EXPECT_EQ(items[6]->getBeat(), items[5]->getBeat());
    EXPECT_NEAR(items[7]->getTime(), 372 + 2000.0 / 24 * 5 + 2000.0 / 24 + 3 * 500, 1e-6);
}

TEST(DwiReader, TitlesAndArtists) {
    Read read("#TITLE:Word;\r\n#ARTIST:A;B;\n");
    EXPECT_EQ(read.song.title, "Word ");
    EXPECT_EQ(read.song.artist, "A;B ");
    Read plain("#TITLE:No semicolon\n");
    EXPECT_EQ(plain.song.title, "No semicolon");
    // The line end is dropped on a last line without "\n" too.
    Read last("#TITLE:Word;\r");
    EXPECT_EQ(last.song.title, "Word ");
}

TEST(DwiReader, AChartKeepsAtMostItsCapOfSteps) {
    for (size_t steps : {MaxChartItems, MaxChartItems + 1}) {
        Read read(Header + "#SINGLE:BASIC:1:" + std::string(steps, '2') + ";\n");
        EXPECT_EQ(read.items().size(), MaxChartItems) << steps;
        EXPECT_EQ(static_cast<size_t>(read.song.notes.droppedSteps), steps - MaxChartItems) << steps;
    }
    // A hold opened before the cap is still released by its panel's next step.
    Read held(Header + "#SINGLE:BASIC:1:" + std::string(MaxChartItems - 2, '8') + "2!2 2;\n");
    ASSERT_EQ(held.items().size(), MaxChartItems);
    auto* hold = static_cast<StepSongHold*>(held.items().back());
    ASSERT_EQ(hold->kind, ItemHold);
    EXPECT_GT(hold->getEndTime(), hold->getTime());
    EXPECT_EQ(held.song.notes.droppedSteps, 0);
}

TEST(LineReader, NoMoreThanItsLimitIsReadHoweverLongTheLine) {
    // As a file that grows while it is read: what lies past the limit is never reached.
    ScratchFolder folder;
    writeFile("long", "#TITLE:" + std::string(100000, 'x') + "\nnext\n");
    const int file = open("long", O_RDONLY);
    ASSERT_GE(file, 0);
    LineReader lines(file, 40000);
    std::string_view line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line.size(), 40000u);
    EXPECT_FALSE(lines.next(line));
    close(file);
}

TEST(ByteSearch, FindsWhatMemchrFindsAtEveryAlignmentAndLength) {
    // Every start and end within a block, the byte at every place, the byte
    // 0x80 and 0x00 among others (the word test's edge cases), and none.
    alignas(8) char block[40];
    for (char c : {'\n', '#', '\x80', '\0', '\xff'}) {
        for (int at = -1; at < 40; ++at) {
            for (int i = 0; i < 40; ++i) block[i] = static_cast<char>(c == '\x80' ? 0x7f : 0x81 + i % 3);
            if (at >= 0) block[at] = c;
            for (int from = 0; from < 40; ++from) {
                for (int end = from; end <= 40; ++end) {
                    const void* expected = std::memchr(block + from, c, static_cast<size_t>(end - from));
                    ASSERT_EQ(findByteByWords(block + from, block + end, c), expected) << int(c) << " " << at << " " << from << " " << end;
                    ASSERT_EQ(findByte(block + from, block + end, c), expected);
                }
            }
        }
    }
}

TEST(LineReader, SkipsToTheNextLineStartingWithACharacterAcrossBlockEdges) {
    // Marks inside lines are passed over; the lengths put the line start
    // and the byte before it on either side of the 16 KiB block's edge.
    ScratchFolder folder;
    for (size_t length : {0u, 1u, 16375u, 16376u, 16377u, 16378u, 40000u}) {
        writeFile("f", "a#b\nx" + std::string(length, 'x') + "#y\n#wanted\r\nrest\n");
        const int file = open("f", O_RDONLY);
        ASSERT_GE(file, 0);
        LineReader lines(file, 1 << 20);
        lines.skipToLineStartingWith('#');
        std::string_view line;
        ASSERT_TRUE(lines.next(line)) << length;
        EXPECT_EQ(line, "#wanted") << length;
        lines.skipToLineStartingWith('#');  // none left: the end
        EXPECT_EQ(lines.peek(), EOF) << length;
        close(file);
    }
}

TEST(DwiReader, LinesAcrossBlockEdgesReadWhole) {
    // Lengths around the reader's 16 KiB block and its doublings, with "\r\n" split at their edges.
    for (size_t length : {16374u, 16375u, 16376u, 16377u, 32759u, 65527u, 65528u, 200000u}) {
        Read read("#TITLE:" + std::string(length, 'x') + ";\r\n#ARTIST:A;\r\n" + Header +
                  "#SINGLE:BASIC:1:\r\n" + std::string(length, '0') + "2;\r\n");
        // Every one of these titles is past the cap: it is cut there.
        EXPECT_EQ(read.song.title, std::string(HeaderValueCap, 'x')) << length;
        EXPECT_EQ(read.song.notes.cutHeaderValues, 1) << length;
        EXPECT_EQ(read.song.artist, "A ") << length;
        ASSERT_EQ(read.items().size(), 1u) << length;
        EXPECT_NEAR(read.items()[0]->getBeat(), length * 0.5, 1e-9) << length;
        Read header("#TITLE:T;\n" + std::string(length, '0') + "\n#ARTIST:A;\r", true);
        EXPECT_EQ(header.song.artist, "A ") << length;
    }
}

TEST(DwiReader, TempoChangeList) {
    struct Case {
        std::string value;
        std::vector<TempoChange> changes;
    };
    const std::vector<Case> cases = {
        {"256=180;", {{64, 180}}},
        {"256=180", {}},
        {"256=140.5;", {{64, 140.5}}},
        {"4=90,8=-120;", {{1, 90}, {2, 120}}},
        {"12345678901234567890=100;", {{12345678901234567890.0 * 0.25, 100}}},
        {"64;8=100;", {{2, 100}}},
        {"8=0,16=inf;", {}},
        // Four beats at this tempo would last longer than any finite time.
        {"4=0." + std::string(320, '0') + "1;", {}},
    };
    for (const Case& c : cases) {
        Read read("#CHANGEBPM:" + c.value + "\n");
        ASSERT_EQ(read.song.tempoChanges.size(), c.changes.size()) << c.value;
        for (size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_DOUBLE_EQ(read.song.tempoChanges[i].beat, c.changes[i].beat) << c.value;
            EXPECT_DOUBLE_EQ(read.song.tempoChanges[i].bpm, c.changes[i].bpm) << c.value;
        }
    }
}

TEST(DwiReader, TempoChangeNumbersReadExactlyAsStrtodReadsThem) {
    for (std::string number : {"140.5", "0.1", "133.333333", "123456789012345", "1234567890123456",
                               "99999999999999.9", "0.000000000000001", "1.2.3", "007.250", "12."}) {
        Read read("#CHANGEBPM:" + number + "=" + number + ";\n");
        const double expected = strtod(number.c_str(), nullptr);
        ASSERT_EQ(read.song.tempoChanges.size(), 1u) << number;
        EXPECT_EQ(read.song.tempoChanges[0].bpm, expected) << number;
        EXPECT_EQ(read.song.tempoChanges[0].beat, expected * 0.25) << number;
    }
}

TEST(DwiReader, HeaderOnlyReadsRatingsButNoSteps) {
    Read read(Header + "#SINGLE:BASIC:3:2222;\n#SINGLE:SMANIAC:266:\n2222\n;\n", true);
    EXPECT_EQ(read.song.chart(Basic).rating, 3);
    EXPECT_EQ(read.song.chart(SManiac).rating, 266 % 256);
    EXPECT_TRUE(read.items(Basic).empty());
    EXPECT_TRUE(read.items(SManiac).empty());
}

TEST(DwiReader, HoldReleasedAtNoFiniteTimeHasNoLength) {
    // Each eighth lasts about 1.5e307 ms: the cursor overflows within the chart.
    Read read("#BPM:2e-303;\n#SINGLE:BASIC:1:4!4" + std::string(20, '0') + "4;\n");
    const auto items = read.items();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[1]->kind, ItemHold);
    EXPECT_TRUE(std::isfinite(items[1]->getTime()));
    EXPECT_EQ(static_cast<StepSongHold*>(items[1])->getEndTime(), items[1]->getTime());
}

TEST(DwiReader, GapAndRatingReadAlikeOnEveryMachine) {
    struct Case {
        std::string text;
        int32_t gap;
        uint8_t rating;
        bool gapRefused = false;  // beyond 32 bits: read as 0, and noted
    };
    const std::vector<Case> cases = {
        {"500", 500, 244},
        {"-250", -250, 6},
        {"4294967796", 0, 244, true},
        {"3000000000", 0, 0, true},
        {"-4294967796", 0, 12, true},
        {"4294967297", 0, 1, true},
        {"99999999999999999999999", 0, 255, true},
        {"9223372036854775807", 0, 255, true},
        {"-9223372036854775807", 0, 1, true},
        {"-9223372036854775808", 0, 0, true},
        {"-18446744073709551617", 0, 0, true},
        {"1e308", 0, 1, true},  // its digits alone would be a gap of 1 ms
        {"nan", 0, 0, true},
        {"  +7;", 7, 7},
        {"x", 0, 0},
    };
    for (const Case& c : cases) {
        Read read("#GAP:" + c.text + ";\n#SINGLE:BASIC:" + c.text + ":\n", true);
        EXPECT_EQ(read.song.gap, c.gap) << c.text;
        EXPECT_EQ(read.song.chart(Basic).rating, c.rating) << c.text;
        EXPECT_EQ(read.song.notes.unreadableGap, c.gapRefused) << c.text;
    }
}

TEST(DwiReader, HeaderDecimalsReadExactlyAsStrtodReadsThem) {
    for (std::string value : {"133.5;", "140.000", "-7.25;", "+3;", "1e2;", "0x10;", "12.5e1;", " 60;", "2.5.5;",
                              "99999999999999999.5;", "0.1;", "inf;", "-;", "7;x"}) {
        Read read("#BPM:" + value + "\n#SAMPLESTART:" + value + "\n");
        const double expected = strtod(value.c_str(), nullptr);
        EXPECT_EQ(read.song.sampleStart, expected) << value;
        EXPECT_EQ(read.song.bpm, expected) << value;
    }
}

TEST(DwiReader, NumbersAndSampleStart) {
    Read read("#GAP:-250;\n#SAMPLESTART:42.5;\n#BPM:133.5;\n");
    EXPECT_EQ(read.song.gap, -250);
    EXPECT_EQ(read.song.sampleStart, 42.5);
    EXPECT_EQ(read.song.bpm, 133.5);
    Read none("#TITLE:x;\n");
    EXPECT_EQ(none.song.sampleStart, 15);
}

TEST(DwiReader, MissingFileReturnsFalse) {
    SongInfo song;
    song.title = "kept";
    EXPECT_FALSE(readDwi(song, "/tmp/steplane-no-such-file.dwi", false));
    EXPECT_EQ(song.title, "kept");
}

TEST(DwiReader, BinaryGarbageNeverCrashes) {
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245 + 12345;
        const char alphabet[] = "#SINGLE:BASIC:MANIAC:BPM:CHANGEBPM:=,;0123456789!([{`)]}'<>\n\r\0\xff";
        noise += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    Read read(Header + noise);
    EXPECT_TRUE(read.opened);
}

TEST(DwiReaderText, TitlesInUtf8StayAndOthersAreReadAsLatinOne) {
    struct Case {
        const char* written;
        const char* read;  // as UTF-8
    };
    for (const Case& c : {Case{"V\xC2\xB3", "V\xC2\xB3 "}, Case{"Caf\xE9", "Caf\xC3\xA9 "},
                          Case{"plain", "plain "}}) {
        Read read(std::string("#TITLE:") + c.written + ";\n#ARTIST:" + c.written + ";\n#BPM:120;\n", true);
        EXPECT_EQ(read.song.title, c.read);
        EXPECT_EQ(read.song.artist, c.read);
    }
}

}  // namespace
