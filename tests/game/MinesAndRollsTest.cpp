// Mines and rolls through the game's real frame loop: a mine goes off only
// under a held panel, costs life but no combo and disturbs no arrow; a roll
// stays alive only while its panel is pressed anew.
#include "GameHarness.h"

#include <string>

namespace {

// At 120 BPM with no offset a beat is 500 ms and beat b is due at 500 b - 128.
double beatTime(double beat) { return 500 * beat - 128; }

std::string simfile(const std::string& notes) {
    return "#TITLE:Mines and rolls;\n#OFFSET:0;\n#BPMS:0=120;\n"
           "#NOTES:\n dance-single:\n :\n Hard:\n 5:\n 0,0,0,0,0:\n" +
           notes + ";\n";
}

// Six mines over all four lanes, and a seventh in the variant that takes
// the last of a half-full bar.
std::string mines(int count) {
    const char* rows[] = {"M000", "0M00", "00M0", "000M", "M000", "0M00", "00M0", "000M"};
    std::string measure;
    for (int i = 0; i < 8; ++i) measure += std::string(i < count ? rows[i] : "0000") + "\n";
    return "0000\n0000\n0000\n0000\n,\n" + measure;
}

TEST_F(GameTest, MinesUnderHeldPanelsGoOffOnceEachAndCostTheLifeOfAMiss) {
    // Half of the 240-pixel bar is 120; each mine takes 8% of it (19 pixels):
    // six leave the player standing, the seventh ends the game.
    for (int count : {6, 7}) {
        SCOPED_TRACE(std::to_string(count) + " mines");
        loadTestFolder(session, {{"song.sm", simfile(mines(count))}}, 6000, Maniac);
        ASSERT_EQ(session.songToPlay.chart(Maniac).mines.size(), static_cast<size_t>(count));
        start();
        for (int d = DirectionLeft; d <= DirectionRight; ++d) press(d, 0);
        const GameOutcome o = play();
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.judged(MineHit), static_cast<unsigned>(count));
        EXPECT_EQ(o.counts().minesHit, static_cast<unsigned>(count));
        EXPECT_EQ(o.result.won, count == 6 ? 1 : 0);
        EXPECT_EQ(o.counts().missed, 0);
        EXPECT_EQ(o.result.mines, static_cast<unsigned>(count));
        // Each mine's entry carries the life it left, of the full bar.
        EXPECT_EQ(o.result.log.fullLife(), 240);
        int32_t life = 120;
        for (const JudgementEntry& entry : o.result.log.entries()) {
            life = std::max(0, life - 19);
            EXPECT_EQ(entry.life, life);
            EXPECT_FALSE(entry.pressed());
        }
    }
}

TEST_F(GameTest, MinesAvoidedByAPerfectPlayAndBesideArrowsDisturbNothing) {
    // Taps on the left, each beside a mine on the right on the same beat.
    const std::string notes = "0000\n0000\n0000\n0000\n,\n100M\n100M\n100M\n100M\n,\n1000\n0M00\n0010\nM001\n";
    loadTestFolder(session, {{"song.sm", simfile(notes)}}, 7000, Maniac);
    expectPerfectPlay(Maniac);

    loadTestFolder(session, {{"song.sm", simfile(notes)}}, 7000, Maniac);
    start();
    press(DirectionRight, 0);  // held through every mine of its lane
    for (double beat : {4, 5, 6, 7, 8}) {
        press(DirectionLeft, beatTime(beat));
        release(DirectionLeft, beatTime(beat) + 60);
    }
    press(DirectionUp, beatTime(10));
    release(DirectionUp, beatTime(10) + 60);
    release(DirectionRight, beatTime(10.5));
    press(DirectionRight, beatTime(11));
    const GameOutcome o = play();
    ASSERT_TRUE(o.results);
    EXPECT_EQ(o.counts().marvelous, 7);
    EXPECT_EQ(o.counts().missed, 0);
    EXPECT_EQ(o.counts().minesHit, 4);  // the down and the last left mine were not under a held panel
    EXPECT_EQ(o.counts().maxCombo, 7);  // a mine does not break the combo
}

TEST_F(GameTest, AMineGoesOffOnlyWhenItsPanelIsDownAtTheMinesOwnTime) {
    // One mine on the left at beat 4; the panel tapped around it, between
    // frames: what counts is the panel at the mine's time, not in its frame.
    const std::string notes = "0000\n0000\n0000\n0000\n,\nM000\n0000\n0000\n0000\n";
    struct Case {
        double from, to;  // ms from the mine's time
        int hit;
    };
    for (const Case& c : {Case{-12, -2, 0}, Case{-12, 40, 1}, Case{3, 40, 0}, Case{-300, 300, 1}}) {
        SCOPED_TRACE("tapped " + std::to_string(c.from) + " to " + std::to_string(c.to));
        loadTestFolder(session, {{"song.sm", simfile(notes)}}, 4000, Maniac);
        start();
        press(DirectionLeft, beatTime(4) + c.from);
        release(DirectionLeft, beatTime(4) + c.to);
        const GameOutcome o = play();
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.counts().minesHit, c.hit);
    }
}

TEST_F(GameTest, RollLivesOnPressesWithinItsGapAndFailsAtTheFirstLongerGap) {
    // A roll on the down panel from beat 4 to beat 12; left taps at beats 5.75 and 6.25.
    std::string measure;
    for (int r = 0; r < 16; ++r) measure += r == 0 ? "0400\n" : r == 7 || r == 9 ? "1000\n" : "0000\n";
    const std::string notes = "0000\n0000\n0000\n0000\n,\n" + measure + ",\n0000\n,\n0300\n";
    struct Case {
        double longGapAfter;  // song ms of the press after which one gap is 400 ms; 0: none
        int maxCombo;
        unsigned kept, letGo;  // the roll, judged once
    };
    // Drummed every 300 ms: the head, two taps and the roll at its end.
    // With one 400 ms gap after the press at 2472 the roll fails at 2822,
    // between the two taps: the combo breaks there.
    for (const Case& c : {Case{0, 4, 1, 0}, Case{2472, 2, 0, 1}}) {
        SCOPED_TRACE(c.longGapAfter);
        loadTestFolder(session, {{"song.sm", simfile(notes)}}, 7000, Maniac);
        start();
        const double head = beatTime(4);
        for (double t = head; t < beatTime(12); t += t == c.longGapAfter ? 400 : 300) {
            press(DirectionDown, t);
            release(DirectionDown, t + 100);
        }
        for (double beat : {5.75, 6.25}) {
            press(DirectionLeft, beatTime(beat));
            release(DirectionLeft, beatTime(beat) + 60);
        }
        const GameOutcome o = play();
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.counts().marvelous, 3);
        EXPECT_EQ(o.counts().missed, 0);
        EXPECT_EQ(o.counts().maxCombo, c.maxCombo);
        EXPECT_EQ(o.counts().holdsKept, c.kept);
        EXPECT_EQ(o.counts().holdsLetGo, c.letGo);
    }
}

}  // namespace
