#include "stepfiles/SimfileReader.h"
#include "stepfiles/BoundedFile.h"
#include "stepfiles/Utf8Text.h"
#include "support/TestFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A song read from the given step-file text, prepared as the game prepares it.
class Read {
public:
    explicit Read(const std::string& text, const std::string& extension = ".sm", bool headerOnly = false) {
        path = folder.path() + "/song" + extension;
        writeFile(path, text);
        song.clearCharts();
        opened = readSimfile(song, path, headerOnly);
    }
    std::vector<StepSongItem*> items(int difficulty = Basic) {
        const auto& list = song.chart(difficulty).items;
        return {list.begin(), list.end()};
    }
    std::vector<double> times(int difficulty = Basic) {
        std::vector<double> out;
        for (StepSongItem* item : items(difficulty)) out.push_back(item->getTime());
        return out;
    }
    ScratchFolder folder;
    std::string path;
    SongInfo song;
    bool opened = false;
};

std::string smChart(const std::string& difficulty, const std::string& meter, const std::string& notes,
                    const std::string& type = "dance-single") {
    return "#NOTES:\n     " + type + ":\n     :\n     " + difficulty + ":\n     " + meter + ":\n     0,0,0,0,0:\n" +
           notes + "\n;\n";
}

std::string sscChart(const std::string& difficulty, const std::string& own, const std::string& notes) {
    return "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:" + difficulty + ";\n#METER:5;\n" + own +
           "#NOTES:\n" + notes + "\n;\n";
}

// 120 beats per minute from an offset of 0: beat b lies at 500 b - 128 ms.
const std::string Tempo = "#OFFSET:0;\n#BPMS:0=120;\n";

// One tap on the left panel at each of rows beats of a measure, measures times.
std::string leftTaps(int rows, int measures = 1) {
    std::string notes;
    for (int m = 0; m < measures; ++m) {
        // The comma parts measures and none follows the last, so a caller can go on with a comma
        // and more rows. leftTaps(2) puts its taps on beats 0 and 2, leftTaps(1, 3) on 0, 4 and 8.
        if (m) notes += ",\n";
        for (int r = 0; r < rows; ++r) notes += "1000\n";
    }
    return notes;
}

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " step " << i;
}

TEST(SimfileReader, TagSyntax) {
    const std::string text =
        "\xEF\xBB\xBF#title:  Dark/Light ;\r\n"
        "#SUBTITLE:Sub // not part of it\r\n;\r\n"
        "#Artist:A\xff" "B\r\n"  // ";" forgotten: the next "#" line ends it
        "  #MUSIC:song.ogg;\n"
        "#banner:art/Wide BN.png;\n"
        "// #TITLE:commented out;\n"
        "#bpms:0=120;#offset:0;\r\n"
        "#NOTES:dance-single::Easy:3::\r\n1000 // a tap\r\n0000\r\n;";
    Read read(text);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.song.title, "Dark/Light");
    EXPECT_EQ(read.song.subtitle, "Sub");
    EXPECT_EQ(read.song.artist, "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(read.song.musicTag, "song.ogg");
    EXPECT_EQ(read.song.bannerTag, "art/Wide BN.png");
    EXPECT_EQ(read.song.bpm, 120);
    EXPECT_EQ(read.song.gap, 0);
    EXPECT_EQ(read.song.sampleStart, DefaultSampleStart);
    EXPECT_EQ(read.song.chart(Basic).rating, 3);
    expectTimes(read.times(), {-128}, "one tap");
    Read samples("#SAMPLESTART:42.5;\n#SAMPLELENGTH:12;\n#OFFSET:-0.25;\n");
    EXPECT_EQ(samples.song.sampleStart, 42.5);
    EXPECT_EQ(samples.song.sampleLength, 12);
    EXPECT_EQ(samples.song.offsetSeconds, -0.25);
    EXPECT_EQ(samples.song.musicTag, "");
    EXPECT_EQ(samples.song.bannerTag, "");
}

TEST(SimfileReader, TransliterationsAreKeptBesideTheOriginals) {
    Read read("#TITLE:\xE5\xA4\x9C;\n#TITLETRANSLIT:Yoru;\n#SUBTITLE:\xE6\x98\xA5;\n#SUBTITLETRANSLIT:Haru;\n"
              "#ARTIST:\xE5\xB1\xB1;\n#ARTISTTRANSLIT:Yama \xff;\n#BPMS:0=120;\n",
              ".ssc", true);
    EXPECT_EQ(read.song.title, "\xE5\xA4\x9C");
    EXPECT_EQ(read.song.titleTranslit, "Yoru");
    EXPECT_EQ(read.song.subtitleTranslit, "Haru");
    EXPECT_EQ(read.song.artistTranslit, "Yama \xEF\xBF\xBD");  // made valid UTF-8 as the others are
    Read none("#TITLE:Plain;\n#BPMS:0=120;\n");
    EXPECT_EQ(none.song.titleTranslit, "");
}

TEST(SimfileReader, Timing) {
    struct Case {
        std::string what;
        std::string timing;  // after Tempo, whose tags it may replace
        std::string notes;
        std::vector<double> times;
        std::string extension = ".sm";
    };
    const double third = 500.0 * 4 / 3;
    const std::vector<Case> cases = {
        {"rows split the measure", "", leftTaps(4, 2), {-128, 372, 872, 1372, 1872, 2372, 2872, 3372}},
        {"short rows and blank lines", "", "1\n\n   \n0\n", {-128}},
        {"offset", "#OFFSET:0.5;\n", leftTaps(2), {-628, 372}},
        {"tempo change", "#BPMS:0=120,2=240;\n", leftTaps(4), {-128, 372, 872, 1122}},
        {"first tempo from beat 0", "#BPMS:4=60;\n", leftTaps(2), {-128, 1872}},
        {"last of one beat wins", "#BPMS:0=60,\n0=120;\n", leftTaps(2), {-128, 872}},
        {"stop after its beat", "#STOPS:1=0.5;\n", leftTaps(4), {-128, 372, 1372, 1872}},
        {"spelt freezes", "#FREEZES:1=0.5;\n", leftTaps(4), {-128, 372, 1372, 1872}},
        {"stop at beat 0", "#STOPS:0=1;\n", leftTaps(2), {-128, 1872}},
        {"delay before its beat", "#DELAYS:1=0.5;\n", leftTaps(4), {-128, 872, 1372, 1872}},
        {"stop on a rounded third", "#STOPS:1.333=1;\n", leftTaps(3), {-128, -128 + third, -128 + 2 * third + 1000}},
        {"delay on a rounded third", "#DELAYS:1.333=1;\n", leftTaps(3),
         {-128, -128 + third + 1000, -128 + 2 * third + 1000}},
        {"warp skips its steps in no time", "#WARPS:1=2;\n", leftTaps(4), {-128, 372}},
        {"warp on a rounded beat", "#WARPS:1.0005=1;\n", leftTaps(4), {-128, 372.25, 872}},
        {"warp inside another", "#WARPS:1=3,\n2=1;\n", leftTaps(4, 2), {-128, 372, 872, 1372, 1872}},
        {"pauses inside a warp", "#WARPS:1=2;\n#STOPS:2=5;\n#DELAYS:1=5;\n", leftTaps(4), {-128, 372}},
        {"tempo change inside a warp", "#BPMS:0=120,2=60;\n#WARPS:1=2;\n", leftTaps(4, 2),
         {-128, 372, 1372, 2372, 3372, 4372}},
        {"stop at the warp's end", "#WARPS:1=2;\n#STOPS:3=1;\n", leftTaps(4), {-128, 372}},
        {"delay at the warp's end", "#WARPS:1=2;\n#DELAYS:3=1;\n", leftTaps(4), {-128, 1372}},
        {"fake range", "#FAKES:1=1;\n", leftTaps(4), {-128, 872, 1372}, ".ssc"},
    };
    for (const Case& c : cases) {
        const std::string chart =
            c.extension == ".ssc" ? sscChart("Easy", "", c.notes) : smChart("Easy", "1", c.notes);
        Read read(Tempo + c.timing + chart, c.extension);
        expectTimes(read.times(), c.times, c.what);
    }
}

TEST(SimfileReader, HoldsRollsAndMines) {
    const std::string notes =
        "2004\n0M00\n3000\n0003\n,\n"  // a hold and a roll, released; a mine
        "3000\n2000\n0000\n0000\n,\n"  // a stray release; a hold never released
        "0200\n0200\n0300\n0000\n";    // a second head takes the panel over
    // The stop at 1.5 falls inside both the hold and the roll and must lengthen them: the release
    // on beat 2 moves from 872 to 1872, the one on beat 3 from 1372 to 2372.
    Read read(Tempo + "#STOPS:1.5=1;\n" + smChart("Easy", "1", notes));
    const auto items = read.items();
    struct Expected {
        uint16_t kind;
        bool roll;
        int direction;
        double beat, time, endTime;
    };
    // A head gives a tap, and a released one also a hold item on the same beat, so the heads on
    // beats 5 and 8 appear as taps only. The endTime of a tap is a filler that is not compared.
    const std::vector<Expected> expected = {
        {ItemTap, false, 1, 0, -128, 0},   {ItemHold, false, 1, 0, -128, 1872}, {ItemTap, false, 4, 0, -128, 0},
        {ItemHold, true, 4, 0, -128, 2372}, {ItemTap, false, 1, 5, 3372, 0},     {ItemTap, false, 2, 8, 4872, 0},
        {ItemTap, false, 2, 9, 5372, 0},   {ItemHold, false, 2, 9, 5372, 5872},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(items[i]->kind, e.kind) << i;
        EXPECT_EQ(items[i]->getDirection(), e.direction) << i;
        EXPECT_DOUBLE_EQ(items[i]->getBeat(), e.beat) << i;
        EXPECT_NEAR(items[i]->getTime(), e.time, 1e-9) << i;
        if (e.kind == ItemHold) {
            auto* hold = static_cast<StepSongHold*>(items[i]);
            EXPECT_EQ(hold->roll, e.roll) << i;
            EXPECT_NEAR(hold->getEndTime(), e.endTime, 1e-9) << i;
        }
    }
    // The hold never released and the one the second head took over from are counted.
    EXPECT_EQ(read.song.notes.unclosedHolds, 2);
    const auto& mines = read.song.chart(Basic).mines;
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0].direction, DirectionDown);
    EXPECT_DOUBLE_EQ(mines[0].beat, 1);
    EXPECT_NEAR(mines[0].time, 372, 1e-9);
    // Clones carry mines and rolls.
    SongInfo copy(read.song);
    ASSERT_EQ(copy.chart(Basic).mines.size(), 1u);
    auto it = copy.chart(Basic).items.begin();
    std::advance(it, 3);
    EXPECT_TRUE(static_cast<StepSongHold*>(*it)->roll);
}

TEST(SimfileReader, StepsNotPlayedAreCountedOnly) {
    // Heads inside a warp or fake range are not played, and their release is no stray one.
    Read read(Tempo + sscChart("Easy", "#WARPS:1=1;\n#FAKES:2=1;\n", "1LFK\n2000\n2M00\n3000\n,\n1000\n3000\n"),
              ".ssc");
    // The second measure has two rows, on beats 4 and 6. The warp takes out one beat, so the tap
    // on beat 4 comes at 2000 - 500 - 128 = 1372. The only mine lies in the fake range.
    expectTimes(read.times(), {-128, 1372}, "played");
    EXPECT_TRUE(read.song.chart(Basic).mines.empty());
    EXPECT_EQ(read.song.notes.lifts, 1);
    EXPECT_EQ(read.song.notes.keysounds, 1);
    EXPECT_EQ(read.song.notes.fakes, 2);  // the "F" and the range
    EXPECT_EQ(read.song.notes.warps, 1);
}

TEST(SimfileReader, Difficulties) {
    // One tap per rating point, so the chart that won shows in the item count.
    auto chart = [](const std::string& difficulty, int taps, const std::string& type = "dance-single") {
        return smChart(difficulty, std::to_string(taps), leftTaps(taps), type);
    };
    Read read(Tempo + chart("Easy", 1, "dance-double") + chart("Beginner", 2) + chart("easy", 3) +
              chart("MEDIUM", 4) + chart(" Hard ", 5) + chart("Hard", 6) + chart("Challenge", 7) +
              chart("Edit", 8) + chart("Hard", 9, "pump-single") + smChart("Challenge", "300", "1000") +
              chart("Beginner", 2));
    // In the field's order, whatever the file's.
    const std::vector<std::pair<int, size_t>> expected = {{Beginner, 2}, {Basic, 3},   {Another, 4},
                                                          {Maniac, 5},   {SManiac, 7}, {Edit, 8}};
    ASSERT_EQ(read.song.charts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [difficulty, taps] = expected[i];
        EXPECT_EQ(read.song.charts[i].kind, difficulty);
        EXPECT_EQ(read.song.chart(difficulty).rating, taps) << difficulty;
        EXPECT_EQ(read.items(difficulty).size(), taps) << difficulty;
    }
    EXPECT_EQ(read.song.notes.otherStepsTypeCharts, 2);
    EXPECT_EQ(read.song.notes.unplayedDifficultyCharts, 0);
    EXPECT_EQ(read.song.notes.duplicateDifficultyCharts, 3);  // the second Hard, Challenge and Beginner

    // A Beginner alone is offered as itself, never as BASIC; a later one is a duplicate.
    // A meter that is no number, or no number above 0, is rated 0.
    Read beginner(Tempo + chart("Easy", 1, "dance-double") + chart("beginner", 2) + smChart("Hard", "-4", "") +
                  smChart("Challenge", "900", "") + smChart("Medium", "nan", "") + chart("Beginner", 3) +
                  chart("Expert", 4));
    EXPECT_EQ(beginner.items(Beginner).size(), 2u);
    EXPECT_EQ(beginner.song.findChart(Basic), nullptr);
    EXPECT_EQ(beginner.song.notes.duplicateDifficultyCharts, 1);
    EXPECT_EQ(beginner.song.notes.unplayedDifficultyCharts, 1);  // no difficulty the game knows
    EXPECT_EQ(beginner.song.chart(Maniac).rating, 0);
    EXPECT_EQ(beginner.song.chart(SManiac).rating, 255);
    EXPECT_EQ(beginner.song.chart(Another).rating, 0);
}

TEST(SimfileReader, SscChartsReplaceTheSongsTimingTagByTag) {
    // Easy keeps the song's stop under its own offset and tempo: beat 1 lies at -628 + 1000 = 372,
    // beat 2 at 1372 plus the stop's 1000. The empty #STOPS of Hard counts as a value and clears
    // the song's stop, so only the delay is left.
    const std::string text = "#TITLE:Split;\n" + Tempo + "#STOPS:1=1;\n" +
                             sscChart("Easy", "#OFFSET:0.5;\n#BPMS:0=60;\n", leftTaps(4)) +
                             sscChart("Medium", "", leftTaps(4)) +
                             sscChart("Hard", "#STOPS:;\n#DELAYS:1=1;\n", leftTaps(4));
    Read read(text, ".SSC");
    EXPECT_EQ(read.song.title, "Split");
    EXPECT_EQ(read.song.bpm, 120);
    EXPECT_EQ(read.song.offsetSeconds, 0);
    expectTimes(read.times(Basic), {-628, 372, 2372, 3372}, "own offset and tempo, the song's stop");
    expectTimes(read.times(Another), {-128, 372, 1872, 2372}, "the song's timing");
    expectTimes(read.times(Maniac), {-128, 1372, 1872, 2372}, "own pauses");
    EXPECT_EQ(read.song.chart(Maniac).rating, 5);
}

TEST(SimfileReader, TimeRunningBackSkipsTheStepsItPassesOver) {
    // 120 BPM: beat b at 500 b - 128 ms. A step is played when no earlier
    // point of the chart lies later in time; on that time (within 0.01 ms) it is.
    struct Case {
        std::string what;
        std::string timing;
        std::vector<double> times;
        int passed;  // steps not played
    };
    const std::vector<Case> cases = {
        {"negative stop", "#STOPS:2=-1;\n", {-128, 372, 872, 872, 1372, 1872, 2372}, 1},
        {"negative stop past every later step", "#STOPS:1=-10;\n", {-128, 372}, 6},
        {"negative stop landing just short", "#STOPS:2=-1.00002;\n", {-128, 372, 872, 1371.98, 1871.98, 2371.98}, 2},
        {"negative stop landing within 0.01 ms", "#STOPS:2=-1.000005;\n",
         {-128, 372, 872, 871.995, 1371.995, 1871.995, 2371.995}, 1},
        {"negative stop after a longer stop", "#STOPS:2=3,\n3=-1;\n",
         {-128, 372, 872, 4372, 4372, 4872, 5372}, 1},
        {"negative tempo", "#BPMS:0=120,2=-120,3=120;\n", {-128, 372, 872, 872, 1372, 1872, 2372}, 1},
        {"negative tempo after a stop", "#BPMS:0=120,2=-120,4=120;\n#STOPS:2=0.5;\n",
         {-128, 372, 872, 1372, 1872}, 3},
    };
    for (const Case& c : cases) {
        Read read(Tempo + c.timing + smChart("Easy", "1", leftTaps(4, 2)));
        expectTimes(read.times(), c.times, c.what);
        int passed = 0;
        for (const auto& entry : read.song.notes.passedSteps) passed += entry.second;
        EXPECT_EQ(passed, c.passed) << c.what;
        EXPECT_EQ(read.song.notes.droppedStops + read.song.notes.droppedTempos, 0) << c.what;
    }
}

TEST(SimfileReader, WhatTimeRunsBackOverIsCountedByItsStopOrTempo) {
    // Beat 1 (372 ms) holds a hold's head, then the stop takes 1.5 s back: the
    // jump at 2 and the mine at 3 are passed over, the hold released at 3 ends
    // at 372, and beat 4 comes back to 372. From 5 (872 ms) the tempo takes
    // time back to 372 at 7: the tap at 6 is passed, the roll ends at 872.
    const std::string notes = "1000\n2000\n0110\n300M\n,\n4000\n0000\n0100\n3000\n";
    Read read(Tempo + "#BPMS:0=120,5=-240,7=120;\n#STOPS:1=-1.5;\n" + smChart("Easy", "1", notes));
    const auto items = read.items();
    expectTimes(read.times(), {-128, 372, 372, 372, 372}, "a tap, a hold and a roll with their taps");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_NEAR(static_cast<StepSongHold*>(items[2])->getEndTime(), 372, 1e-9);
    EXPECT_TRUE(static_cast<StepSongHold*>(items[4])->roll);
    EXPECT_NEAR(static_cast<StepSongHold*>(items[4])->getEndTime(), 872, 1e-9);
    EXPECT_TRUE(read.song.chart(Basic).mines.empty());
    using Key = std::pair<double, bool>;
    EXPECT_EQ(read.song.notes.passedSteps, (std::map<Key, int>{{Key(1, false), 2}, {Key(5, true), 1}}));
    // The range shows the tempos steps come at.
    EXPECT_EQ(read.song.lowestBpm, 120);
    EXPECT_EQ(read.song.highestBpm, 120);
}

TEST(SimfileReader, TheTempoRangeIsThatOfTheTemposPlayed) {
    const struct {
        const char* tempos;
        double start, lowest, highest;
    } cases[] = {
        {"#BPMS:0=120;\n", 120, 120, 120},
        {"#BPMS:0=120,4=60,8=240;\n", 120, 60, 240},
        {"#BPMS:8=240,0=150,4=95;\n", 150, 95, 240},
        {"#BPMS:0=120,4=-30,6=200;\n", 120, 120, 200},  // running back is no tempo played
    };
    for (const auto& c : cases) {
        Read read(std::string(c.tempos) + smChart("Easy", "1", "1000"), ".sm", true);
        EXPECT_EQ(read.song.bpm, c.start) << c.tempos;
        EXPECT_EQ(read.song.lowestBpm, c.lowest) << c.tempos;
        EXPECT_EQ(read.song.highestBpm, c.highest) << c.tempos;
    }
}

TEST(SimfileReader, ChartsOfTheSongsTimingAreTimedAlike) {
    // Each chart along the one timeline from its start: tempo, stop, warp and fake range alike.
    const std::string timing = "#OFFSET:0;\n#BPMS:0=120,4=240;\n#STOPS:2=1;\n#WARPS:5=1;\n#FAKES:7=0.5;\n";
    Read read(timing + sscChart("Easy", "", leftTaps(4, 2)) + sscChart("Medium", "", leftTaps(4, 2)) +
                  sscChart("Hard", "", leftTaps(4, 2)),
              ".ssc");
    for (int difficulty : {Basic, Another, Maniac}) {
        expectTimes(read.times(difficulty), {-128, 372, 872, 2372, 2872, 3122}, std::to_string(difficulty));
    }
}

TEST(SimfileReader, InvalidEntriesAreDropped) {
    // A negative tempo (8=-5) is read: time runs back there.
    Read read("#BPMS:0=120,4=0,8=-5,x=1,12=abc,16,,20=1e999;\n#STOPS:1=x,2=inf,3=0.5,4=0;\n"
              "#DELAYS:1=-0.1,2=1=2;\n#WARPS:1=0,2=-1,;\n#FAKES:1=0;\n#OFFSET:nonsense;\n" +
                  sscChart("Easy", "", leftTaps(4, 1)),
              ".ssc");
    const ReaderNotes& notes = read.song.notes;
    EXPECT_EQ(notes.droppedTempos, 5);
    EXPECT_EQ(notes.droppedStops, 2);
    EXPECT_EQ(notes.droppedDelays, 2);
    EXPECT_EQ(notes.droppedWarps, 2);
    EXPECT_EQ(notes.droppedFakes, 1);
    EXPECT_EQ(notes.warps, 0);
    EXPECT_EQ(read.song.offsetSeconds, 0);
    expectTimes(read.times(), {-128, 372, 872, 1372}, "only the valid stop of no length at 4 and one at 3");
}

TEST(SimfileReader, NoUsableTempoMakesNoSteps) {
    // 1e-320 is above zero, but so small that 60000 divided by it overflows to infinity; a test
    // for a positive tempo alone would let it through.
    for (std::string tempo : {"", "#BPMS:;\n", "#BPMS:0=0,4=-120;\n", "#BPMS:0=1e-320;\n"}) {
        Read read(tempo + smChart("Easy", "6", leftTaps(4)));
        EXPECT_EQ(read.song.bpm, 0) << tempo;
        EXPECT_EQ(read.song.chart(Basic).rating, 6) << tempo;
        EXPECT_TRUE(read.items().empty()) << tempo;
    }
}

TEST(SimfileReader, HeaderOnlyReadsRatingsButNoSteps) {
    for (const std::string extension : {".sm", ".ssc"}) {
        // The row has a tap and a mine, so a full read would fill both lists.
        const std::string chart = extension == ".sm" ? smChart("Hard", "9", "1M00") : sscChart("Hard", "", "1M00");
        Read read("#TITLE:T;\n" + Tempo + chart, extension, true);
        EXPECT_EQ(read.song.title, "T");
        EXPECT_EQ(read.song.bpm, 120);
        EXPECT_EQ(read.song.chart(Maniac).rating, extension == ".sm" ? 9 : 5);
        EXPECT_TRUE(read.items(Maniac).empty());
        EXPECT_TRUE(read.song.chart(Maniac).mines.empty());
    }
}

TEST(SimfileReader, FilesThatCannotBeRead) {
    SongInfo song;
    song.title = "kept";
    EXPECT_FALSE(readSimfile(song, "/tmp/steplane-no-such-file.sm", false));
    ScratchFolder folder;
    EXPECT_FALSE(readSimfile(song, folder.path(), false));
    EXPECT_EQ(song.title, "kept");
    // A file of the cap is read whole, its one long value cut; one byte more and it is left out.
    const std::string path = folder.path() + "/huge.sm";
    std::string text = "#TITLE:Front;\n#ARTIST:";
    // The 1 is for the closing semicolon, which brings the text to exactly StepFileByteCap bytes.
    text += std::string(StepFileByteCap - text.size() - 1, 'x') + ";";
    writeFile(path, text);
    song.clearCharts();
    // Starts as a refusal, so that the None below shows that the reader has written it.
    FileRefusal refusal = FileRefusal::Unopenable;
    EXPECT_TRUE(readSimfile(song, path, true, &refusal));
    EXPECT_EQ(refusal, FileRefusal::None);
    EXPECT_EQ(song.title, "Front");
    EXPECT_EQ(song.artist, std::string(HeaderValueCap, 'x'));
    EXPECT_EQ(song.notes.cutHeaderValues, 1);
    writeFile(path, text + "\n");
    // The read before set the title to Front; it is put back so that a title taken from the
    // refused file would show.
    song.title = "kept";
    EXPECT_FALSE(readSimfile(song, path, true, &refusal));
    EXPECT_EQ(refusal, FileRefusal::TooLarge);
    EXPECT_EQ(song.title, "kept");
}

TEST(SimfileReader, AChartKeepsAtMostItsCapOfItemsAndNeverHalfAHold) {
    // One slot left: the hold (its tap and its body) does not fit and its
    // release is not taken for anything; the tap after it does fit.
    Read read(Tempo + smChart("Easy", "1", leftTaps(1, MaxChartItems - 1) + ",\n0200\n,\n0300\n,\n0010\n,\n0001\n"));
    const auto items = read.items();
    // The hold would need two places and one is free. The tap in the third column takes it,
    // although it comes later, and the tap in the fourth finds the chart full.
    ASSERT_EQ(items.size(), MaxChartItems);
    EXPECT_EQ(items.back()->getDirection(), DirectionUp);
    EXPECT_EQ(read.song.notes.droppedSteps, 2);  // the hold and the last tap
    for (StepSongItem* item : items) EXPECT_NE(item->getDirection(), DirectionDown);
}

TEST(SimfileReader, ManyStopsAndRowsReadInLinearTime) {
    // 100 000 stops of 1 ms, one at every beat; a tap at each of 100 000 beats.
    std::string stops = "#STOPS:";
    for (int beat = 0; beat < 100000; ++beat) stops += std::to_string(beat) + ".5=0.001,";
    stops += ";\n";
    // The chart keeps its first MaxChartItems taps.
    Read read(Tempo + stops + smChart("Easy", "1", leftTaps(4, 25000)));
    const auto times = read.times();
    ASSERT_EQ(times.size(), MaxChartItems);
    EXPECT_EQ(read.song.notes.droppedSteps, 100000 - static_cast<int>(MaxChartItems));
    EXPECT_NEAR(times.back(), -128 + 19999 * 500.0 + 19999, 1e-3);
    // Many charts that each replace that list cost only their own text.
    std::string charts;
    for (int i = 0; i < 30000; ++i) charts += "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#STOPS:;\n";
    Read many(Tempo + stops + charts + sscChart("Edit", "#STOPS:;\n", leftTaps(4)), ".ssc");
    EXPECT_EQ(many.song.notes.duplicateDifficultyCharts, 29999);
    EXPECT_EQ(many.song.charts.size(), 2u);  // the first Hard and the Edit
}

TEST(SimfileReader, EachEditIsOfferedUnderItsDescriptionUpToTheLimit) {
    auto edit = [](const std::string& description, int taps) {
        return "#NOTES:dance-single:" + description + ":Edit:" + std::to_string(taps) + ":0,0,0,0,0:\n" +
               leftTaps(taps) + "\n;\n";
    };
    // An SSC chart names its Edit by "#DESCRIPTION", else by "#CHARTNAME".
    auto sscEdit = [](const std::string& tags, int taps) {
        return "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Edit;\n#METER:" + std::to_string(taps) + ";\n" +
               tags + "#NOTES:\n" + leftTaps(taps) + "\n;\n";
    };
    const struct {
        const char* extension;
        std::string text;
        std::vector<std::pair<std::string, size_t>> edits;  // description, taps
        int duplicates;
    } cases[] = {
        {".sm", Tempo + edit("Hard Mode", 3) + smChart("Easy", "1", leftTaps(1)) + edit(" Mine\t2 ", 4) +
                    edit("Hard Mode", 5) + edit("", 6),
         {{"Hard Mode", 3}, {"Mine 2", 4}, {"", 6}}, 1},
        {".ssc", Tempo + sscEdit("#DESCRIPTION:Theirs;\n#CHARTNAME:Named;\n", 2) + sscEdit("#CHARTNAME:Named;\n", 3) +
                     sscEdit("#DESCRIPTION:Theirs;\n", 4),
         {{"Theirs", 2}, {"Named", 3}}, 1},
    };
    for (const auto& c : cases) {
        Read read(c.text, c.extension);
        std::vector<std::pair<std::string, size_t>> edits;
        for (const Chart& chart : read.song.charts) {
            if (chart.kind == Edit) edits.emplace_back(chart.description, chart.items.size());
        }
        EXPECT_EQ(edits, c.edits) << c.extension;
        EXPECT_EQ(read.song.notes.duplicateDifficultyCharts, c.duplicates) << c.extension;
        // A header-only read lists the same charts.
        SongInfo header;
        readSimfileText(header, c.text, std::string(c.extension) == ".ssc", true);
        ASSERT_EQ(header.charts.size(), read.song.charts.size());
        for (size_t i = 0; i < header.charts.size(); ++i) {
            EXPECT_TRUE(header.charts[i].id() == read.song.charts[i].id());
        }
    }
    // A hostile file of thousands of Edits keeps the first MaxEditCharts.
    std::string many = Tempo;
    for (int i = 0; i < 5000; ++i) many += edit("E" + std::to_string(i), 1);
    Read flood(many);
    ASSERT_EQ(flood.song.charts.size(), MaxEditCharts);
    EXPECT_EQ(flood.song.charts.back().description, "E" + std::to_string(MaxEditCharts - 1));
    EXPECT_EQ(flood.song.notes.droppedEdits, 5000 - static_cast<int>(MaxEditCharts));
}

TEST(SimfileReader, BinaryGarbageNeverCrashes) {
    // A constant start value gives the same noise in every run, so a failure can be repeated. The
    // second extension goes on from the state the first one left.
    uint32_t state = 12345;
    for (const std::string extension : {".sm", ".ssc"}) {
        std::string noise = Tempo;
        for (int i = 0; i < 200000; ++i) {
            state = state * 1103515245 + 12345;
            const char alphabet[] = "#NOTES:NOTEDATA:BPMS:STOPS:WARPS:DELAYS:FAKES:dance-single:Easy:=,;.-"
                                    "01234MLFK\n\r\0\xff/";
            // The upper bits are used because the low ones of such a generator repeat after few
            // steps. The 1 takes off the literal's closing zero; the \0 inside it stays and puts
            // zero bytes into the file.
            noise += alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        Read read(noise, extension);
        EXPECT_TRUE(read.opened);
    }
}

}  // namespace
