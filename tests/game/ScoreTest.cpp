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
constexpr int NoPress = -1;

std::string tapsChart(size_t count) {
    std::string steps;
    for (size_t k = 0; k < count; ++k) steps += "40";
    return Head + steps + ";\n";
}

class ScoreTest : public GameTest {
protected:
    // Plays count taps on the left panel, each pressed that late (NoPress: never).
    GameOutcome playTaps(const std::vector<int>& lateness) {
        loadTestSong(session, tapsChart(lateness.size()), FirstStepMs + StepApartMs * static_cast<int>(lateness.size()) + 1000);
        start();
        for (size_t k = 0; k < lateness.size(); ++k) {
            if (lateness[k] == NoPress) continue;
            const double at = FirstStepMs + StepApartMs * static_cast<double>(k) + lateness[k];
            press(DirectionLeft, at);
            release(DirectionLeft, at + 100);
        }
        return play();
    }
};

TEST_F(ScoreTest, KnownJudgementsScoreWhatTheRuleGivesRoundedDown) {
    // Lateness of each tap: 0 Marvelous (1.0), 32 Perfect (0.9), 64 Great
    // (0.6), 112 Good (0.2), 160 Boo (0), NoPress Missed (0).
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
        {{0, 0, 0, 0, NoPress}, 800000, Grade::B, false},
        {{112, 112, 160, NoPress}, 100000, Grade::D, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lateness));
        const GameOutcome o = playTaps(c.lateness);
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.endGame.won, 1);
        EXPECT_EQ(o.endGame.score, c.score);
        EXPECT_EQ(o.endGame.grade, c.grade);
        EXPECT_EQ(o.endGame.fullCombo, c.fullCombo);
        // The console's end lines carry the score.
        EXPECT_EQ(o.lines("score: " + std::to_string(c.score) + ", grade " + gradeText(c.grade)), 1)
            << o.output;
    }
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
    EXPECT_EQ(jump.endGame.score, 950000);  // (1.0 + 0.9) / 2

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
        EXPECT_EQ(o.endGame.marvelous, 1);
        EXPECT_EQ(o.endGame.score, kept ? 1000000 : 500000);
        EXPECT_EQ(o.endGame.grade, kept ? Grade::AAA : Grade::D);
        EXPECT_EQ(o.endGame.fullCombo, kept);
    }
}

TEST_F(ScoreTest, ALostGameIsEAndNoFailPlaysToTheEndWithoutClearing) {
    const std::string misses = Head + std::string(40, '2') + ";\n";
    loadTestSong(session, misses, 30000);
    start();
    const GameOutcome lost = play();
    EXPECT_EQ(lost.endGame.won, 0);
    EXPECT_EQ(lost.endGame.grade, Grade::E);
    EXPECT_FALSE(lost.endGame.fullCombo);

    session.options.noFail = true;
    loadTestSong(session, misses, 30000);
    start();
    const GameOutcome kept = play();
    EXPECT_EQ(kept.endGame.won, 1);
    EXPECT_TRUE(kept.endGame.noFail);
    EXPECT_EQ(kept.endGame.missed, 40);  // every step reached, none ended the song
    EXPECT_EQ(kept.endGame.grade, Grade::D);
    const BestRecord* record = session.scores.find("Test/song", Basic);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->played, 2u);
    EXPECT_EQ(record->cleared, 0u);
}

TEST_F(ScoreTest, PlayedAgainKeepsTheBetterResultAndCountsEveryPlay) {
    const std::vector<int> better = {0, 0, 0, 32}, worse = {0, 32, 64, 112};
    const GameOutcome first = playTaps(worse);
    EXPECT_TRUE(first.endGame.newRecord);
    const GameOutcome second = playTaps(better);
    EXPECT_TRUE(second.endGame.newRecord);
    const GameOutcome third = playTaps(worse);
    EXPECT_FALSE(third.endGame.newRecord);
    // A game left with Back counts as played, and nothing else.
    loadTestSong(session, tapsChart(4), 5000);
    start();
    machine.keyAt(game->songStart + 500, true, SDLK_ESCAPE);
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
        const GameOutcome o = playTaps({0, 32, 64, 112, 160, NoPress});
        EXPECT_EQ(o.endGame.marvelous, 1);
        EXPECT_EQ(o.endGame.perfect, 1);
        EXPECT_EQ(o.endGame.great, 1);
        EXPECT_EQ(o.endGame.good, 1);
        EXPECT_EQ(o.endGame.boo, 1);
        EXPECT_EQ(o.endGame.missed, 1);

        // Each arrow not already due at the start is first seen beyond the
        // screen's far edge, scrolling that many times as fast as at x1.
        loadTestSong(session, tapsChart(6), 6000);
        start();
        EXPECT_DOUBLE_EQ(game->pixelsPerMs, 64.0 / StepApartMs * quarters / 4);
        const double dueAtStart = DisplayWidth / game->pixelsPerMs;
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
            }
            return false;
        });
        const GameOutcome unplayed = play();
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(early, 0);
        EXPECT_EQ(unplayed.endGame.missed, 6);
        machine.watchers.clear();
    }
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
