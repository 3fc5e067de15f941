// The results screen: the song, its chart and options, the counts, the
// grade and the marks, the timing's mean and spread, and the histogram and
// life graph drawn from a known round's log, read back from the screen.
#include "MenuHarness.h"
#include "menuparts/ResultGraphs.h"
#include "menus/StepEndGame.h"

#include <numeric>

namespace {

uint32_t colour(const GraphColour& c) { return screenColour(c.red, c.green, c.blue); }

JudgementEntry pressedAt(uint8_t kind, int32_t stepMs, int32_t errorMs, int32_t life) {
    JudgementEntry entry;
    entry.kind = kind;
    entry.stepMs = stepMs;
    entry.pressMs = stepMs + errorMs;
    entry.errorMs = errorMs;
    entry.life = life;
    return entry;
}

JudgementEntry unpressed(uint8_t kind, int32_t stepMs, int32_t life) {
    JudgementEntry entry;
    entry.kind = kind;
    entry.stepMs = stepMs;
    entry.life = life;
    return entry;
}

class ResultsTest : public MenuTest {
protected:
    // The screen of round, after its first frame.
    StepEndGame* show(const RoundResult& round) {
        auto* results = new StepEndGame(session, round);
        frames(results, 16);
        return results;
    }
};

TEST_F(ResultsTest, TheHeadingNamesTheSongTheChartAndTheOptions) {
    RoundResult round;
    round.won = round.lifeLeft = true;
    round.title = "Tempo Twist ";  // a DWI value's ";" reads as a space
    round.artist = "steplane";
    round.difficulty = Maniac;
    round.rating = 13;
    round.speed = ScrollSpeed::followingTempo(6);
    round.noFail = true;
    round.newRecord = true;
    StepEndGame* results = show(round);
    EXPECT_EQ(textAt(results, 1), "Tempo Twist");
    EXPECT_EQ(textAt(results, 10), "steplane");
    EXPECT_EQ(textAt(results, 20), "MANIAC 13x1.5  Life no fail");  // the chart at the left, the options at the right
    EXPECT_TRUE(showsLine(results, "You win!"));
    EXPECT_TRUE(showsLine(results, "New record"));
    expectEveryLineFits(results);
    results->end();

    // A long Edit's name gives way to the options; a practice game is marked
    // where a record would stand, and keeps none.
    round.difficulty = ChartId(Edit, "My Very Own Long Edit Of This Song");
    round.rateHundredths = 75;
    round.reverse = true;
    results = show(round);
    EXPECT_TRUE(showsLine(results, "Practice 0.75x"));
    EXPECT_FALSE(showsLine(results, "New record"));
    EXPECT_EQ(textAt(results, 20), "My Ver...x1.5  reverse  Life no fail");
    expectEveryLineFits(results);
    results->end();

    const struct {
        uint16_t hundredths;
        const char* row;
    } rates[] = {{50, "Practice 0.5x"}, {75, "Practice 0.75x"}, {95, "Practice 0.95x"},
                 {100, ""},             {105, "Practice 1.05x"}, {150, "Practice 1.5x"}};
    for (const auto& c : rates) EXPECT_EQ(practiceRow(c.hundredths), c.row);
}

TEST_F(ResultsTest, TheGradeStandsLargeWithItsMarksAndASaveProblemTakesTheHeading) {
    RoundResult round;
    round.won = round.lifeLeft = true;
    round.title = "Song";
    round.summary.marvelous = 10;
    round.summary.maxCombo = 10;
    round.score = 1000000;
    round.grade = Grade::AAA;
    round.fullCombo = round.newRecord = true;
    round.saveProblem = "no space left on the card";
    StepEndGame* results = show(round);
    EXPECT_TRUE(showsLine(results, "Score: 1000000"));
    EXPECT_TRUE(showsLine(results, "Full combo"));
    EXPECT_TRUE(showsLine(results, "New record"));
    EXPECT_EQ(textAt(results, 1), "could not save the scores:");
    EXPECT_EQ(textAt(results, 10), "no space left on the card");
    EXPECT_FALSE(showsLine(results, "Song"));
    expectEveryLineFits(results);
    // The grade in the font's cells three times their size: three glyphs of 24 pixels.
    bool grade = false;
    for (auto& entry : results->objects) {
        const auto* line = dynamic_cast<const TextLine*>(entry.first);
        if (!line || line->text != "AAA" || line->frames.empty()) continue;
        grade = true;
        EXPECT_EQ(line->frames[0].width, 72);
        EXPECT_EQ(line->frames[0].height, 24);
    }
    EXPECT_TRUE(grade);
    results->end();
}

TEST_F(ResultsTest, TheCountsAreWhatTheyWereGivenAndBackLeadsToTheSongSelect) {
    session.chosenMix = "M";
    for (bool useBack : {true, false}) {
        RoundResult round;
        JudgementSummary& counts = round.summary;
        counts.marvelous = 65535;
        counts.perfect = 2;
        counts.great = 3;
        counts.good = 4;
        counts.boo = 5;
        counts.missed = 6;
        counts.maxCombo = 7;
        counts.holdsKept = 38;
        counts.holdsLetGo = 2;
        round.holds = 41;
        counts.minesHit = 3;
        round.mines = 25;
        StepEndGame* results = show(round);
        for (const char* row : {"You lose!", "Marvelous: 65535", "Perfect: 2", "Great: 3", "Good: 4", "Boo: 5",
                                "Missed: 6", "Holds: OK 38 / NG 2", "Mines hit: 3 of 25", "Max Combo: 7",
                                "Score: 0", "No steps pressed"}) {
            EXPECT_TRUE(showsLine(results, row)) << row;
        }
        expectEveryLineFits(results);
        tap(machine, machine.now, SDLK_RETURN);  // within 300 ms: nothing
        tap(machine, machine.now + 100, SDLK_DOWN);
        frames(results, 250);
        EXPECT_EQ(CurrentScene, results);
        tap(machine, machine.now, useBack ? SDLK_RETURN : SDLK_ESCAPE);
        frames(results, 50);
        auto* songs = dynamic_cast<StepMenuSong*>(CurrentScene);
        ASSERT_NE(songs, nullptr);
        EXPECT_EQ(songs->mixPath, "songs/M/");
        results->end();
        songs->end();
    }
}

TEST_F(ResultsTest, TheMeanSaysLateEarlyOrOnTimeAndTheSpreadFollows) {
    const struct {
        int32_t mean;
        uint32_t steps;
        const char* row;
    } cases[] = {{23, 180, "Mean: 23 ms late"}, {-12, 9, "Mean: 12 ms early"}, {5, 40, "Mean: on time"},
                 {-5, 40, "Mean: on time"},     {6, 40, "Mean: 6 ms late"},    {0, 0, "No steps pressed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        RoundResult round;
        round.won = round.lifeLeft = true;
        round.summary.timing.meanMs = c.mean;
        round.summary.timing.steps = c.steps;
        round.summary.timing.spreadMs = 17;
        StepEndGame* results = show(round);
        EXPECT_TRUE(showsLine(results, c.row));
        EXPECT_EQ(showsLine(results, "Spread: 17 ms"), c.steps > 0);
        results->end();
    }
    // A round lost, or ended with no life under no fail, is no win.
    RoundResult dry;
    dry.won = true;
    dry.noFail = true;
    StepEndGame* results = show(dry);
    EXPECT_TRUE(showsLine(results, "You lose!"));
    results->end();
}

TEST_F(ResultsTest, TheHistogramGathersEveryPressedErrorIntoTheScreensWidth) {
    JudgementLog log;
    log.start(100, 50);
    // +32 and -60 ms each fall in one column whole; 0 ms and the out-of-range
    // error of a bad log are shared or held to the edge.
    for (int k = 0; k < 4; ++k) log.add(pressedAt(Perfect, 1000 * k, 32, 50));
    for (int k = 0; k < 2; ++k) log.add(pressedAt(Great, 500 + 1000 * k, -60, 50));
    log.add(pressedAt(Marvelous, 4000, 0, 50));
    log.add(pressedAt(Boo, 4500, 5000, 50));
    log.add(unpressed(Missed, 5000, 40));
    log.add(unpressed(MineHit, 5200, 30));
    const std::vector<uint64_t> columns = histogramColumns(log);
    ASSERT_EQ(columns.size(), static_cast<size_t>(HistogramWidth));
    // Every press counted once, whole: a bin is HistogramWidth units.
    EXPECT_EQ(std::accumulate(columns.begin(), columns.end(), uint64_t{0}), 8u * HistogramWidth);
    EXPECT_EQ(columns[static_cast<size_t>(histogramColumn(32))], 4u * HistogramWidth);
    EXPECT_EQ(columns.back(), 1u * HistogramWidth);  // held to the late edge

    RoundResult round;
    round.won = round.lifeLeft = true;
    round.log = log;
    StepEndGame* results = show(round);
    const int top = HistogramY, bottom = HistogramY + HistogramHeight - 1;
    const int fullest = HistogramX + histogramColumn(32), half = HistogramX + histogramColumn(-60);
    EXPECT_EQ(screenPixel(fullest, top), colour(HistogramBar));
    EXPECT_EQ(screenPixel(half, bottom - HistogramHeight / 2 + 1), colour(HistogramBar));
    EXPECT_EQ(screenPixel(half, bottom - HistogramHeight / 2), colour(GreatBand));  // 60 ms: a Great
    // The bands where nothing was pressed, early side: Marvelous within 21
    // ms, Perfect 44, Great 89, then the ground.
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(-10), bottom), colour(MarvelousBand));
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(-35), bottom), colour(PerfectBand));
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(-75), bottom), colour(GreatBand));
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(-120), bottom), colour(GraphGround));
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(100), bottom), colour(GraphGround));
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(0), top), colour(ZeroLine));
    EXPECT_EQ(errorAtColumn(0), -BooWindow);
    EXPECT_EQ(errorAtColumn(HistogramWidth - 1), BooWindow);
    EXPECT_TRUE(showsLine(results, "early"));
    EXPECT_TRUE(showsLine(results, "late"));
    results->end();

    // With no press at all there are only the bands.
    results = show(RoundResult{});
    EXPECT_EQ(screenPixel(HistogramX + histogramColumn(-10), top), colour(MarvelousBand));
    results->end();
}

TEST_F(ResultsTest, TheLifeGraphShowsTheLowestLifeOfEachPartOfTheSong) {
    // A 3 200 ms song: 10 ms a column. Life 50 of 100, then 60 at 1 000 ms,
    // 20 at 1 600 (a miss) and full at 2 400.
    RoundResult round;
    round.songLengthMs = 3200;
    round.log.start(100, 50);
    round.log.add(pressedAt(Marvelous, 1000, 0, 60));
    round.log.add(unpressed(Missed, 1600, 20));
    round.log.add(pressedAt(Marvelous, 2400, 0, 100));
    EXPECT_EQ(lifeHeights(round.log, 3200, true)[130], 19);  // 60 of 100 in 32 pixels, rounded down
    const int bottom = LifeGraphY + LifeGraphHeight - 1;
    const auto topOf = [&](int column) {
        int y = bottom;
        while (y >= LifeGraphY && screenPixel(LifeGraphX + column, y) != colour(GraphGround) &&
               screenPixel(LifeGraphX + column, y) != colour(PastTheEnd)) {
            --y;
        }
        return bottom - y;  // pixels filled
    };
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "played to its end" : "lost at 2 400 ms");
        round.won = round.lifeLeft = won;
        if (!won) round.log = [&] {
            JudgementLog lost;
            lost.start(100, 50);
            for (JudgementEntry entry : round.log.entries()) {
                if (entry.stepMs == 2400) entry = unpressed(Missed, 2400, 0);
                lost.add(entry);
            }
            return lost;
        }();
        StepEndGame* results = show(round);
        EXPECT_EQ(topOf(50), 16);
        EXPECT_EQ(topOf(100), 16);  // the column of the rise still fell no lower than before it
        EXPECT_EQ(topOf(130), 19);
        EXPECT_EQ(topOf(200), 6);
        EXPECT_EQ(screenPixel(LifeGraphX + 200, bottom), colour(LowLifeFill));
        EXPECT_EQ(screenPixel(LifeGraphX + 130, bottom), colour(LifeFill));
        if (won) {
            EXPECT_EQ(topOf(300), LifeGraphHeight);
        } else {
            EXPECT_EQ(topOf(240), 0);
            EXPECT_EQ(screenPixel(LifeGraphX + 300, bottom), colour(PastTheEnd));
        }
        results->end();
    }
}

}  // namespace
