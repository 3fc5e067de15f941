// The scores file: the grade rule, the lines it keeps and the ones it
// skips, and what a save leaves on the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "scores/Scores.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

// The line a save puts first. The damaged-file cases prepend it so that a skipped count comes from
// the line under test and not from the heading.
const std::string Version = "steplane scores 1\n";
// Seven fields parted by tabs: song key, difficulty, score, grade, a yes or no, times played,
// times cleared. The cases below spoil one field at a time, so a change to the format has to be
// made here and in each of them.
const std::string GoodLine = "Demo Mix/First\tmaniac\t987654\tAA\tyes\t5\t4\n";

class ScoresTest : public testing::Test {
protected:
    ScoresTest() { makeFolder("res"); }
    // Reads text as the scores file; the console output.
    std::string readText(const std::string& text) {
        writeFile(ScoresPath, text);
        return capturedOutput([&] { book.read(); });
    }
    ScratchFolder folder;
    ScoreBook book;
};

TEST(GradeRule, ThresholdsAndTheLostGame) {
    // Each threshold is tried at its exact value and one point below: 950000 is AA and 949999 is
    // A. The top grade also needs the third argument, so 995000 without it drops to AA, and a lost
    // game is E even with 1000000 points.
    const struct {
        int32_t score;
        bool lost, perfectOrBetter;
        Grade grade;
    } cases[] = {
        {1000000, false, true, Grade::AAA}, {990000, false, true, Grade::AAA}, {989999, false, true, Grade::AA},
        {995000, false, false, Grade::AA},  {950000, false, true, Grade::AA},  {949999, false, true, Grade::A},
        {900000, false, true, Grade::A},    {800000, false, true, Grade::B},   {799999, false, true, Grade::C},
        {700000, false, true, Grade::C},    {699999, false, true, Grade::D},   {0, false, true, Grade::D},
        {1000000, true, true, Grade::E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gradeFor(c.score, c.lost, c.perfectOrBetter), c.grade) << c.score << " lost " << c.lost;
    }
}

TEST_F(ScoresTest, AMissingFileIsAnEmptyBookAndWhatIsSavedReadsBack) {
    EXPECT_FALSE(book.read());
    EXPECT_EQ(book.size(), 0u);
    FinishedGame game{912345, Grade::A, false, true};
    EXPECT_TRUE(book.noteFinished("Mix/Song", 3, game));
    book.notePlayed("Mix/Song", 3);
    book.notePlayed("Other Mix/Ünïcode, spaces & = signs", 1);
    EXPECT_FALSE(book.noteFinished("Mix/Song", 3, FinishedGame{500000, Grade::E, false, false}));
    EXPECT_TRUE(book.noteFinished("Mix/Song", 3, FinishedGame{990000, Grade::AAA, true, true}));
    ASSERT_TRUE(book.save());
    EXPECT_EQ(readFile(ScoresPath), Version +
                                        "Mix/Song\tmaniac\t990000\tAAA\tyes\t4\t2\n"
                                        "Other Mix/Ünïcode, spaces & = signs\tbasic\t0\tE\tno\t1\t0\n");
    ScoreBook again;
    EXPECT_EQ(capturedOutput([&] { EXPECT_TRUE(again.read()); }), "");
    EXPECT_EQ(again.text(), book.text());
    // A folder that cannot stand on one line of the file is not recorded.
    EXPECT_FALSE(book.noteFinished("Mix/Tab\there", 1, game));
    EXPECT_FALSE(book.noteFinished("Mix/Song", 9, game));
    EXPECT_EQ(book.size(), 2u);
    EXPECT_EQ(songKey("songs/Demo Mix/First/"), "Demo Mix/First");
    EXPECT_EQ(songKey("./songs/M/S"), "M/S");
}

TEST_F(ScoresTest, ARecordOfGradeEHoldsNoBestThoughAnOlderFileGaveItAScore) {
    // As older versions wrote a game left with Back and a lost one.
    readText(Version + "M/Left\tbasic\t0\tE\tno\t1\t0\n" + "M/Lost\tbasic\t951699\tE\tno\t3\t0\n");
    for (const char* song : {"M/Left", "M/Lost"}) {
        SCOPED_TRACE(song);
        const BestRecord* record = book.find(song, Basic);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->hasBest());
        // The first game that counts is the best, below the lost game's score too.
        EXPECT_TRUE(book.noteFinished(song, Basic, FinishedGame{800000, Grade::B, false, true}));
        EXPECT_TRUE(record->hasBest());
        EXPECT_EQ(record->score, 800000);
        EXPECT_EQ(record->grade, Grade::B);
        // A lost game handed in counts as played only.
        EXPECT_FALSE(book.noteFinished(song, Basic, FinishedGame{900000, Grade::E, false, false}));
        EXPECT_EQ(record->score, 800000);
    }
    EXPECT_EQ(book.text(), Version + "M/Left\tbasic\t800000\tB\tno\t3\t1\n" + "M/Lost\tbasic\t800000\tB\tno\t5\t1\n");
}

TEST_F(ScoresTest, DamagedRepeatedAndForeignLinesAreSkippedAndCounted) {
    const struct {
        std::string text;
        size_t kept, skipped;
    } cases[] = {
        {Version + GoodLine, 1, 0},
        {GoodLine, 1, 0},  // no version line: the lines still count
        {Version + GoodLine + GoodLine, 1, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t5\n", 0, 1},            // a field short
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t5\t4\textra\n", 0, 1},  // one too many
        {Version + "Demo Mix/First\tdouble\t987654\tAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t1000001\tAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t-5\tAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t98x\tAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAAAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tmaybe\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t5\t6\n", 0, 1},  // cleared more than played
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t99999999999\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t00000000005\t4\n", 0, 1},  // more than ten digits
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t4000000001\t4\n", 0, 1},   // past the count's cap
        {Version + "\tmaniac\t987654\tAA\tyes\t5\t4\n", 0, 1},
        {Version + "Demo Mix/First\tmaniac\t987654\tAA\tyes\t5\t4\r\n", 1, 0},  // CRLF is fine
        {Version + std::string("Demo\0Mix\tmaniac\t1\tD\tno\t1\t1\n", 27) + GoodLine, 1, 1},
        {Version + std::string(100000, 'x') + "\n" + GoodLine, 1, 1},     // a huge line
        {Version + std::string(3 << 20, 'y'), 0, 1},                      // an endless one
        {Version + "\x7f" "ELF\x02\x01\xff\xfe\x80\n\n\n" + GoodLine + "\x89PNG\r\n\x1a\n", 1, 3},
        {"steplane scores x\n" + GoodLine, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 120)));
        const std::string said = readText(c.text);
        EXPECT_EQ(book.size(), c.kept);
        EXPECT_EQ(book.skippedLines, c.skipped);
        if (c.skipped == 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said, "scores: " + std::to_string(c.skipped) + " line" + (c.skipped == 1 ? "" : "s") +
                                " of ./res/scores skipped (damaged, repeated or not ours)\n");
        }
        if (c.kept) {
            const BestRecord* record = book.find("Demo Mix/First", 3);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->score, 987654);
            EXPECT_EQ(record->played, 5u);
        }
    }
}

TEST_F(ScoresTest, TodaysFileReadsUnchangedBesideBeginnerAndEditRecords) {
    // A file of the four difficulties, as every earlier game wrote it, in that game's order.
    const std::string today = Version +
                              "Mix/Song\tbasic\t700000\tC\tno\t2\t1\n"
                              "Mix/Song\tanother\t800000\tB\tno\t3\t2\n"
                              "Mix/Song\tmaniac\t900000\tA\tyes\t4\t3\n"
                              "Mix/Song\tsmaniac\t950000\tAA\tyes\t5\t4\n";
    EXPECT_EQ(readText(today), "");
    ASSERT_EQ(book.size(), 4u);
    for (int d = Basic; d <= SManiac; ++d) {
        const BestRecord* record = book.find("Mix/Song", d);
        ASSERT_NE(record, nullptr) << d;
        EXPECT_EQ(record->played, static_cast<uint32_t>(d + 1));
    }
    EXPECT_EQ(book.find("Mix/Song", Beginner), nullptr);
    // Beginner and Edits are kept beside them, each Edit under its own description.
    EXPECT_TRUE(book.noteFinished("Mix/Song", Beginner, FinishedGame{600000, Grade::D, false, true}));
    EXPECT_TRUE(book.noteFinished("Mix/Song", ChartId(Edit, "My Own"), FinishedGame{990000, Grade::AAA, true, true}));
    book.notePlayed("Mix/Song", ChartId(Edit, ""));
    EXPECT_EQ(book.find("Mix/Song", ChartId(Edit, "Other")), nullptr);
    // A description no file could keep on its line is not recorded.
    EXPECT_FALSE(book.noteFinished("Mix/Song", ChartId(Edit, "Tab\there"), FinishedGame{}));
    EXPECT_FALSE(book.noteFinished("Mix/Song", ChartId(Basic, "named"), FinishedGame{}));
    ASSERT_TRUE(book.save());
    const std::string saved = readFile(ScoresPath);
    for (const char* line :
         {"Mix/Song\tbeginner\t600000\tD\tno\t1\t1\n", "Mix/Song\tedit:My Own\t990000\tAAA\tyes\t1\t1\n",
          "Mix/Song\tedit\t0\tE\tno\t1\t0\n", "Mix/Song\tmaniac\t900000\tA\tyes\t4\t3\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    ScoreBook again;
    EXPECT_EQ(capturedOutput([&] { EXPECT_TRUE(again.read()); }), "");
    EXPECT_EQ(again.text(), book.text());
    ASSERT_NE(again.find("Mix/Song", ChartId(Edit, "My Own")), nullptr);
    EXPECT_EQ(again.find("Mix/Song", ChartId(Edit, "My Own"))->score, 990000);
    // Words no game writes are skipped.
    EXPECT_NE(readText(Version + "M/S\tedit:\t1\tD\tno\t1\t0\nM/S\tedit: padded \t1\tD\tno\t1\t0\n"
                                 "M/S\tEDIT\t1\tD\tno\t1\t0\nM/S\tchallenge\t1\tD\tno\t1\t0\n"),
              "");
    EXPECT_EQ(book.skippedLines, 4u);
}

TEST_F(ScoresTest, RecordsAtTheirLimitsStayThereAndReadBackAsSaved) {
    // The best score there is, and counts at their cap of 4 000 000 000.
    const std::string atLimits = Version + "M/Cap\tbasic\t0\tE\tno\t4000000000\t3\n" +
                                 "M/Max\tmaniac\t1000000\tAAA\tyes\t4000000000\t4000000000\n";
    EXPECT_EQ(readText(atLimits), "");
    EXPECT_EQ(book.size(), 2u);
    book.notePlayed("M/Cap", 1);
    // Equalling the best is no new record; a cleared game past the caps counts no further.
    EXPECT_FALSE(book.noteFinished("M/Max", 3, FinishedGame{1000000, Grade::AAA, true, true}));
    EXPECT_TRUE(book.noteFinished("M/New", 2, FinishedGame{1, Grade::D, false, true}));
    // A file of this version is saved over.
    ASSERT_TRUE(book.save());
    EXPECT_EQ(readText(readFile(ScoresPath)), "");
    EXPECT_EQ(book.text(), atLimits + "M/New\tanother\t1\tD\tno\t1\t1\n");
}

TEST_F(ScoresTest, ABookStopsGrowingAtItsCap) {
    // 200 000 records (10 000 songs of four charts, five times over), then one more.
    std::string text = Version;
    for (int i = 0; i <= 50000; ++i) {
        for (const char* difficulty : {"basic", "another", "maniac", "smaniac"}) {
            text += "Mix/" + std::to_string(i) + "\t" + difficulty + "\t1\tD\tno\t1\t0\n";
            if (i == 50000) break;
        }
    }
    readText(text);
    EXPECT_EQ(book.size(), 200000u);
    // The one past the cap is good: left in the file, not counted as damaged.
    EXPECT_EQ(book.unloadedLines, 1u);
    EXPECT_EQ(book.skippedLines, 0u);
    EXPECT_EQ(book.find("Mix/50000", 1), nullptr);
}

// Reading takes the lines it understands, but saving them back would lose the line it does not, so
// the save has to refuse.
TEST_F(ScoresTest, AFileOfANewerVersionIsReadButNeverOverwritten) {
    const std::string newer = "steplane scores 2\n" + GoodLine + "a line of the future\n";
    readText(newer);
    EXPECT_EQ(book.size(), 1u);
    // Changes the book after the read, so the refused save has something new that it could have
    // written.
    book.notePlayed("Demo Mix/First", 3);
    std::string problem;
    const std::string said = capturedOutput([&] { EXPECT_FALSE(book.save(&problem)); });
    // The caller gets the bare reason, while the console line puts the failed action in front of
    // it.
    EXPECT_EQ(problem, "the scores file is from a newer steplane");
    EXPECT_EQ(said, "could not save the scores: the scores file is from a newer steplane\n");
    EXPECT_EQ(readFile(ScoresPath), newer);
}

// The records the book holds in memory at most, as a file of exactly that many good lines.
constexpr size_t HeldRecords = 200000;
std::string fullBook() {
    std::string text = Version;
    text.reserve(HeldRecords * 40);
    char line[64];
    for (size_t k = 0; k < HeldRecords; ++k) {
        snprintf(line, sizeof line, "Mix/Song %06zu\tbasic\t500000\tD\tno\t1\t1\n", k);
        text += line;
    }
    return text;
}

TEST_F(ScoresTest, RecordsPastWhatMemoryHoldsAreCarriedIntoEverySaveAndToldApart) {
    const std::string pastOne = "Zed/Past\tbasic\t700000\tC\tno\t4\t2\n";
    const std::string pastTwo = "Zed/Past\tmaniac\t800000\tB\tyes\t9\t9\n";
    const std::string said = readText(fullBook() + pastOne + "Mix/Song 000007\tbasic\t1\tD\tno\t1\t1\n" +
                                      "damaged\n" + pastTwo);
    EXPECT_EQ(book.size(), HeldRecords);
    EXPECT_EQ(book.unloadedLines, 2u);
    EXPECT_EQ(book.skippedLines, 2u);  // the repeat and the damaged line only
    EXPECT_EQ(said,
              "scores: 2 lines of ./res/scores skipped (damaged, repeated or not ours)\n"
              "scores: 2 records of ./res/scores over the 200000-record limit not loaded: the file keeps them\n");
    // A game on a chart left in the file goes on from its line; a new one is kept too.
    EXPECT_TRUE(book.noteFinished("Zed/Past", 1, FinishedGame{750000, Grade::C, false, true}));
    EXPECT_FALSE(book.noteFinished("Zed/Past", 1, FinishedGame{600000, Grade::D, false, false}));
    book.noteFinished("New/Song", 2, FinishedGame{900000, Grade::A, true, true});
    capturedOutput([&] { ASSERT_TRUE(book.save()); });
    const std::string saved = readFile(ScoresPath);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), static_cast<long>(1 + HeldRecords + 3));
    EXPECT_NE(saved.find("\nZed/Past\tbasic\t750000\tC\tno\t6\t3\n"), std::string::npos);
    EXPECT_NE(saved.find("\n" + pastTwo), std::string::npos);  // as it was
    EXPECT_NE(saved.find("\nNew/Song\tanother\t900000\tA\tyes\t1\t1\n"), std::string::npos);
    EXPECT_EQ(saved.find("damaged"), std::string::npos);

    // Read again, the records past the limit are still all there, and saved again unchanged.
    EXPECT_EQ(readText(saved),
              "scores: 3 records of ./res/scores over the 200000-record limit not loaded: the file keeps them\n");
    capturedOutput([&] { ASSERT_TRUE(book.save()); });
    EXPECT_EQ(readFile(ScoresPath), saved);
}

}  // namespace
