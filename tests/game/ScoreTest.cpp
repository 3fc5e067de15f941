// The score, the grade and the personal bests of whole songs played
// through the game's real frame loop, at every speed and under no fail.
#include "GameHarness.h"
#include "platform/Platform.h"

#include <cmath>
#include <set>

namespace {

// At 125 BPM a beat is 480 ms; with this gap the first step is at 2000 ms,
// on a frame, and one every 480 ms after it ("4040..." in eighths).
const std::string Head = "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:";
constexpr int FirstStepMs = 2000;
constexpr int StepApartMs = 480;
constexpr int NotPressed = -1;

std::string tapsChart(size_t count) {
    std::string steps;
    for (size_t k = 0; k < count; ++k) steps += "40";
    return Head + steps + ";\n";
}

class ScoreTest : public GameTest {
protected:
    // Plays count taps on the left panel, each pressed that late (NotPressed: never).
    GameOutcome playTaps(const std::vector<int>& lateness) {
        loadTestSong(session, tapsChart(lateness.size()), FirstStepMs + StepApartMs * static_cast<int>(lateness.size()) + 1000);
        start();
        for (size_t k = 0; k < lateness.size(); ++k) {
            if (lateness[k] == NotPressed) continue;
            const double at = FirstStepMs + StepApartMs * static_cast<double>(k) + lateness[k];
            press(DirectionLeft, at);
            release(DirectionLeft, at + 100);
        }
        return play();
    }
};

TEST_F(ScoreTest, KnownJudgementsScoreWhatTheRuleGivesRoundedDown) {
    // Lateness of each tap: 0 Marvelous (1.0), 32 Perfect (0.9), 64 Great
    // (0.6), 112 Good (0.2), 160 Boo (0), NotPressed Missed (0).
    const struct {
        std::vector<int> lateness;
        int score;
        Grade grade;
        bool fullCombo;
    } cases[] = {
        {{0, 0, 0, 0}, 1000000, Grade::AAA, true},
        {{0, 0, 32}, 966666, Grade::AA, true},  // 2.9 / 3, rounded down
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 32}, 990000, Grade::AAA, true},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 64}, 960000, Grade::AA, true},  // a Great is never AAA
        {{32, 32, 32, 32}, 900000, Grade::A, true},
        {{0, 32, 64, 112}, 675000, Grade::D, true},
        {{0, 0, 0, 160}, 750000, Grade::C, false},
        {{0, 0, 0, 0, NotPressed}, 800000, Grade::B, false},
        {{112, 112, 160, NotPressed}, 100000, Grade::D, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lateness));
        const GameOutcome o = playTaps(c.lateness);
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.result.won, 1);
        EXPECT_EQ(o.result.score, c.score);
        EXPECT_EQ(o.result.grade, c.grade);
        EXPECT_EQ(o.result.fullCombo, c.fullCombo);
        // The score is the log's: each pressed tap earns its share by its judgement.
        static const int Tenths[] = {0, 10, 9, 6, 2, 0, 0};
        int tenths = 0;
        for (const JudgementEntry& entry : o.result.log.entries()) {
            if (entry.pressed()) tenths += Tenths[entry.kind];
        }
        EXPECT_EQ(o.result.score, static_cast<int>(tenths * 100000LL / static_cast<long long>(c.lateness.size())));
    }
}

TEST_F(ScoreTest, TheConsoleLinesAreWrittenFromTheLog) {
    // Marvelous, Good, Missed, Perfect: a line for each, in the log's order,
    // then the round's end lines.
    const GameOutcome o = playTaps({0, 112, NotPressed, 32});
    ASSERT_TRUE(o.results);
    static const char* const Lines[] = {"", "Marvelous!\n", "Perfect!\n", "Great!\n", "Good!\n", "Boo!\n", "Missed\n"};
    std::string expected;
    for (const JudgementEntry& entry : o.result.log.entries()) expected += Lines[entry.kind];
    EXPECT_EQ(expected, "Marvelous!\nGood!\nMissed\nPerfect!\n");
    std::string written;
    for (size_t at = 0, end; at < o.output.size(); at = end + 1) {
        end = o.output.find('\n', at);
        if (end == std::string::npos) end = o.output.size();
        const std::string line = o.output.substr(at, end - at + 1);
        for (const char* each : Lines) {
            if (*each && line == each) written += line;
        }
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(o.lines("score: " + std::to_string(o.result.score) + ", grade " + gradeText(o.result.grade)), 1)
        << o.output;
    EXPECT_EQ(o.lines(timingLine(o.counts().timing)), 1) << o.output;
}

TEST_F(ScoreTest, AJumpIsOneUnitAndAHoldIsOneUnitKeptOrLetGo) {
    // A jump (left and right) at 2000 ms, then a tap at 2480 ms: two units.
    loadTestSong(session, Head + "B040;\n", 4000);
    start();
    press(DirectionLeft, 2000);
    press(DirectionRight, 2000);
    release(DirectionLeft, 2100);
    release(DirectionRight, 2100);
    press(DirectionLeft, 2480 + 32);
    const GameOutcome jump = play();
    EXPECT_EQ(jump.result.score, 950000);  // (1.0 + 0.9) / 2

    // A hold from 2000 ms to 4160 ms with its start tap: two units, whatever
    // its number of pieces.
    const std::string hold = Head + "4!4000000004;\n";
    for (double letGo : {4400.0, 3000.0}) {
        SCOPED_TRACE("let go at " + std::to_string(letGo));
        loadTestSong(session, hold, 6000);
        start();
        press(DirectionLeft, 2000);
        release(DirectionLeft, letGo);
        const GameOutcome o = play();
        const bool kept = letGo > 4160;
        EXPECT_EQ(o.counts().marvelous, 1);
        EXPECT_EQ(o.result.score, kept ? 1000000 : 500000);
        EXPECT_EQ(o.result.grade, kept ? Grade::AAA : Grade::D);
        EXPECT_EQ(o.result.fullCombo, kept);
        EXPECT_EQ(o.counts().holdsKept, kept ? 1u : 0u);
        EXPECT_EQ(o.counts().holdsLetGo, kept ? 0u : 1u);
        EXPECT_EQ(o.result.holds, 1u);
    }
}

TEST_F(ScoreTest, ALostGameIsEAndNoFailPlaysToTheEndWithoutClearing) {
    const std::string misses = Head + std::string(40, '2') + ";\n";
    loadTestSong(session, misses, 30000);
    start();
    const GameOutcome lost = play();
    EXPECT_EQ(lost.result.won, 0);
    EXPECT_EQ(lost.result.grade, Grade::E);
    EXPECT_FALSE(lost.result.fullCombo);

    session.options.noFail = true;
    loadTestSong(session, misses, 30000);
    start();
    const GameOutcome kept = play();
    EXPECT_EQ(kept.result.won, 1);
    EXPECT_TRUE(kept.result.noFail);
    EXPECT_EQ(kept.counts().missed, 40);  // every step reached, none ended the song
    EXPECT_EQ(kept.result.grade, Grade::D);
    const BestRecord* record = session.scores.find("Test/song", Basic);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->played, 2u);
    EXPECT_EQ(record->cleared, 0u);
    EXPECT_FALSE(record->hasBest());  // lost, then run dry under no fail
}

TEST_F(ScoreTest, ARoundThatDoesNotCountIsPlayedAndKeepsNoBest) {
    // Forty misses: the life runs out long before the song's end.
    const std::string misses = Head + std::string(40, '2') + ";\n";
    const struct {
        const char* what;
        std::function<GameOutcome()> play;
    } cases[] = {
        {"left with Back",
         [&] {
             loadTestSong(session, tapsChart(4), 5000);
             start();
             press(DirectionLeft, FirstStepMs);
             machine.keyAt(game->songStartTicks() + FirstStepMs + 600, true, SDLK_ESCAPE);
             return play();
         }},
        {"lost",
         [&] {
             loadTestSong(session, misses, 30000);
             start();
             return play();
         }},
        {"no fail, no life left at the end",
         [&] {
             session.options.noFail = true;
             loadTestSong(session, misses, 30000);
             start();
             const GameOutcome o = play();
             session.options.noFail = false;
             EXPECT_TRUE(o.result.won);
             EXPECT_FALSE(o.result.lifeLeft);
             return o;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // On a chart never played: played once, nothing else.
        session.scores.clear();
        const GameOutcome first = c.play();
        EXPECT_FALSE(first.result.newRecord);
        const BestRecord* record = session.scores.find("Test/song", Basic);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->hasBest());
        EXPECT_EQ(record->played, 1u);
        EXPECT_EQ(readFile("res/scores"), "steplane scores 1\nTest/song\tbasic\t0\tE\tno\t1\t0\n");
        // After a best: the best stays as it was, one more play.
        session.scores.clear();
        EXPECT_TRUE(playTaps({0, 0, 0, 32}).result.newRecord);
        c.play();
        record = session.scores.find("Test/song", Basic);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(readFile("res/scores"), "steplane scores 1\nTest/song\tbasic\t975000\tAA\tyes\t2\t1\n");
    }
}

TEST_F(ScoreTest, PlayedAgainKeepsTheBetterResultAndCountsEveryPlay) {
    const std::vector<int> better = {0, 0, 0, 32}, worse = {0, 32, 64, 112};
    const GameOutcome first = playTaps(worse);
    EXPECT_TRUE(first.result.newRecord);
    const GameOutcome second = playTaps(better);
    EXPECT_TRUE(second.result.newRecord);
    const GameOutcome third = playTaps(worse);
    EXPECT_FALSE(third.result.newRecord);
    // A game left with Back counts as played, and nothing else.
    loadTestSong(session, tapsChart(4), 5000);
    start();
    machine.keyAt(game->songStartTicks() + 500, true, SDLK_ESCAPE);
    EXPECT_TRUE(play().backToSongs);

    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "read back from res/scores" : "in memory");
        if (fromFile) {
            ASSERT_TRUE(session.scores.read());
        }
        const BestRecord* record = session.scores.find("Test/song", Basic);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->score, 975000);
        EXPECT_EQ(record->grade, Grade::AA);
        EXPECT_TRUE(record->fullCombo);
        EXPECT_EQ(record->played, 4u);
        EXPECT_EQ(record->cleared, 3u);
    }
    EXPECT_EQ(readFile("res/scores"), "steplane scores 1\nTest/song\tbasic\t975000\tAA\tyes\t4\t3\n");
}

TEST_F(ScoreTest, EverySpeedJudgesAlikeAndNoArrowAppearsOnScreen) {
    for (int quarters : {4, 6, 8, 12}) {
        session.options.speed = ScrollSpeed::followingTempo(quarters);
        SCOPED_TRACE("speed " + session.options.speed.text());
        // A late Boo is still a Boo where the arrow has long left the screen.
        const GameOutcome o = playTaps({0, 32, 64, 112, 160, NotPressed});
        EXPECT_EQ(o.counts().marvelous, 1);
        EXPECT_EQ(o.counts().perfect, 1);
        EXPECT_EQ(o.counts().great, 1);
        EXPECT_EQ(o.counts().good, 1);
        EXPECT_EQ(o.counts().boo, 1);
        EXPECT_EQ(o.counts().missed, 1);

        // Each arrow not already due at the start is first seen beyond the
        // screen's far edge, scrolling that many times as fast as at x1.
        loadTestSong(session, tapsChart(6), 6000);
        start();
        // 64 pixels a beat at x1.
        const double pixelsPerMs = 64.0 / StepApartMs * quarters / 4;
        const double dueAtStart = DisplayWidth / pixelsPerMs;
        int32_t seenAt = INT32_MIN;  // the song time at which the first arrow was first seen
        int firstX = 0;
        std::set<std::pair<double, int>> seen;
        int early = 0;
        StepGame* watched = game;
        machine.watchers.push_back([&] {
            if (CurrentScene != watched) return true;
            for (uint16_t i = 0; i < watched->objectCount(); ++i) {
                StepItem* item = watched->objectAt(i)->asItem();
                if (!item || item->kind != KindArrow) continue;
                auto* arrow = static_cast<StepArrow*>(item);
                if (seen.insert({arrow->time, arrow->direction}).second && arrow->time > dueAtStart &&
                    arrow->x < DisplayWidth - 16) {
                    ++early;
                }
                // The first step's arrow moves pixelsPerMs a millisecond (as
                // placed by the last frame, which may lie a frame back).
                if (arrow->time != FirstStepMs) continue;
                const int32_t now = watched->elapsed();
                if (seenAt == INT32_MIN) {
                    seenAt = now;
                    firstX = arrow->x;
                } else if (now - seenAt >= 400) {
                    EXPECT_NEAR(firstX - arrow->x, (now - seenAt) * pixelsPerMs, 20 * pixelsPerMs + 1);
                }
            }
            return false;
        });
        const GameOutcome unplayed = play();
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(early, 0);
        EXPECT_EQ(unplayed.counts().missed, 6);
        EXPECT_EQ(unplayed.result.speed, session.options.speed);
        EXPECT_NE(seenAt, INT32_MIN);
        machine.watchers.clear();
    }
}

TEST_F(ScoreTest, TheResultCarriesTheSongTheChartTheOptionsAndALogOverTheSongsLength) {
    session.options.speed = ScrollSpeed::constant(450);
    session.options.noFail = true;
    session.options.reverse = true;
    loadTestSong(session, "#TITLE:Own;\n#ARTIST:Us;\n#BPM:125;\n#GAP:2128;\n#SINGLE:MANIAC:7:4040;\n", 6000, Maniac);
    start();
    const GameOutcome o = play();
    ASSERT_TRUE(o.results);
    // As the song select shows them: a DWI value's closing ";" reads as a space.
    EXPECT_EQ(o.result.title, "Own ");
    EXPECT_EQ(o.result.artist, "Us ");
    EXPECT_EQ(o.result.difficulty, Maniac);
    EXPECT_EQ(o.result.rating, 7);
    EXPECT_EQ(o.result.speed, ScrollSpeed::constant(450));
    EXPECT_TRUE(o.result.noFail);
    EXPECT_TRUE(o.result.reverse);
    EXPECT_EQ(o.result.rateHundredths, 100);
    EXPECT_NEAR(o.result.songLengthMs, 6000, 50);
    // Two misses, each at its step's time, within the song, life falling.
    const std::vector<JudgementEntry>& entries = o.result.log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].stepMs, FirstStepMs);
    EXPECT_EQ(entries[1].stepMs, FirstStepMs + StepApartMs);
    EXPECT_LT(entries[1].stepMs, o.result.songLengthMs);
    EXPECT_GT(o.result.log.lifeShare(entries[0]), o.result.log.lifeShare(entries[1]));
    EXPECT_NEAR(o.result.log.lifeShare(entries[0]), 0.5 - 0.08, 0.01);
}

TEST_F(ScoreTest, PerfectPlayScoresInFullAtEverySpeed) {
    const std::string chart =
        "#TITLE:Own;\n#BPM:150;\n#GAP:500;\n#SINGLE:MANIAC:7:\n"
        "24682468(2468)(8642)B0A0\n4!4000002!20000008!8000\n(1397)0000[246824]0000\n6!6004!40020080000000;\n";
    for (int quarters : {4, 6, 8, 12}) {
        session.options.speed = ScrollSpeed::followingTempo(quarters);
        SCOPED_TRACE("speed " + session.options.speed.text());
        loadTestSong(session, chart, 20000, Maniac);
        expectPerfectPlay(Maniac);
    }
}

}  // namespace
