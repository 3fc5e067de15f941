// Whole songs played through the game's real frame loop with the simulated
// clock, scheduled presses and the simulated mixer.
#include "session/Session.h"
#include "GameHarness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace {

const std::string OwnChart =
    "#TITLE:Own;\n#BPM:150;\n#GAP:300;\n"
    "#SINGLE:MANIAC:7:\n"
    "24682468(2468)(8642)B0A0\n"
    "4!4000002!20000008!8000\n"
    "(1397)0000[246824]0000\n"
    "6!6004!40020080000000;\n";

TEST_F(GameTest, EveryStepOnTimeIsMarvelousAndEveryHoldPieceCounts) {
    loadTestSong(session, OwnChart, 20000, Maniac);
    expectPerfectPlay(Maniac);
}

// Two tempos, a stop, a delay, holds and a roll, in quarter-note beats.
const std::string OwnSsc =
    "#VERSION:0.83;\n#TITLE:Own;\n#SUBTITLE:(ssc);\n#OFFSET:-0.250;\n"
    "#BPMS:0.000=140.000,6.000=190.000;\n#STOPS:3.000=0.400;\n#DELAYS:9.000=0.300;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#METER:9;\n#NOTES:\n"
    "1000\n0100\n0010\n0001\n,\n"
    "2000\n0100\n3010\n0001\n1001\n0000\n0110\n0000\n,\n"
    "1000\n0100\n0010\n0001\n,\n"
    "4000\n0001\n0010\n3000\n;\n";

TEST_F(GameTest, SscSongWithTempoChangesStopsAndADelayPlaysPerfectly) {
    loadTestFolder(session, {{"song.ssc", OwnSsc}}, 12000, Maniac);
    ASSERT_EQ(session.songToPlay.bpm, 140);
    expectPerfectPlay(Maniac);
}

TEST_F(GameTest, FolderOfEveryKindOfStepFilePlaysItsSsc) {
    // The SM and DWI charts have one step each: the played chart must be the SSC's.
    loadTestFolder(session, {{"song.ssc", OwnSsc},
                    {"song.sm", "#BPMS:0=100;\n#NOTES:dance-single::Hard:3::\n1000\n;\n"},
                    {"song.dwi", "#BPM:100;\n#SINGLE:MANIAC:3:4;\n"}},
                   12000, Maniac);
    EXPECT_EQ(session.songToPlay.chart(Maniac).items.size(), 21u);
    expectPerfectPlay(Maniac);
}

TEST_F(GameTest, RealChartsPlayedPerfectly) {
    const std::string shared = std::string(STEPLANE_SHARED_DIR) + "/realdata/dwi";
    if (!std::filesystem::exists(shared)) GTEST_SKIP() << "no shared step files here";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shared)) {
        if (entry.path().extension() == ".dwi") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    int played = 0;
    for (const std::string& file : files) {
        if (played == 3) break;
        loadTestSong(session, readFile(file), 0);
        for (int d = Basic; d <= SManiac; ++d) {
            std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, d);
            if (steps.size() < 50) continue;
            bool playable = true;
            std::map<int, double> last;
            double end = 0;
            for (const PlannedStep& s : steps) {
                if (s.time < 0 || (last.count(s.direction) && s.time - last[s.direction] < 40 && s.time != last[s.direction])) {
                    playable = false;
                }
                last[s.direction] = std::max(s.time, s.endTime);
                end = std::max(end, std::max(s.time, s.endTime));
            }
            if (!playable) continue;
            SCOPED_TRACE(file + " chart " + std::to_string(d));
            loadTestSong(session, readFile(file), static_cast<int>(end) + 3000, d);
            expectPerfectPlay(d);
            ++played;
            break;
        }
    }
    EXPECT_GT(played, 0);
}

TEST_F(GameTest, LatePressesGetTheJudgementOfTheirError) {
    struct Case {
        int late;
        int marvelous, perfect, great, good, boo, missed;
    };
    const Case cases[] = {{0, 1, 0, 0, 0, 0, 0},   {21, 1, 0, 0, 0, 0, 0},  {22, 0, 1, 0, 0, 0, 0},
                          {44, 0, 1, 0, 0, 0, 0},  {45, 0, 0, 1, 0, 0, 0},  {89, 0, 0, 1, 0, 0, 0},
                          {90, 0, 0, 0, 1, 0, 0},  {134, 0, 0, 0, 1, 0, 0}, {135, 0, 0, 0, 0, 1, 0},
                          {179, 0, 0, 0, 0, 1, 0}, {180, 0, 0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        // The tap lies at gap - 128; the press lands on a frame at 2000 ms.
        const int gap = 2000 - c.late + 128;
        loadTestSong(session, "#BPM:125;\n#GAP:" + std::to_string(gap) + ";\n#SINGLE:BASIC:1:4;\n", 4000);
        start();
        press(DirectionLeft, 2000);
        const GameOutcome o = play();
        SCOPED_TRACE("late by " + std::to_string(c.late));
        EXPECT_EQ(o.counts().marvelous, c.marvelous);
        EXPECT_EQ(o.counts().perfect, c.perfect);
        EXPECT_EQ(o.counts().great, c.great);
        EXPECT_EQ(o.counts().good, c.good);
        EXPECT_EQ(o.counts().boo, c.boo);
        EXPECT_EQ(o.counts().missed, c.missed);
    }
}

TEST_F(GameTest, TapShorterThanAFrameIsJudged) {
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:4;\n", 4000);  // tap at 2000 ms
    start();
    press(DirectionLeft, 2000);
    release(DirectionLeft, 2000);
    const GameOutcome o = play();
    EXPECT_EQ(o.counts().marvelous, 1);
    EXPECT_EQ(o.counts().missed, 0);
}

TEST_F(GameTest, EarlyPressHeldUntilTheArrowIsJudgedFromItsStart) {
    // Tap at 2000 ms; pressed 30 ms before (on a frame) and held: Perfect.
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:404;\n", 4000);
    start();
    press(DirectionLeft, 1968);
    release(DirectionLeft, 2100);
    // Pressed early and let go before the arrow's time: nothing, then Missed.
    press(DirectionLeft, 2208);
    release(DirectionLeft, 2464);
    const GameOutcome o = play();
    EXPECT_EQ(o.counts().perfect, 1);
    EXPECT_EQ(o.counts().missed, 1);
    EXPECT_EQ(o.counts().maxCombo, 1);
}

TEST_F(GameTest, NoPressesMissUntilTheLifeIsGone) {
    for (int barHeight : {240, 100}) {
        writeGameArt(barHeight);
        loadTestSong(session, "#BPM:125;\n#GAP:500;\n#SINGLE:BASIC:1:" + std::string(40, '2') + ";\n", 30000);
        start();
        const GameOutcome o = play();
        SCOPED_TRACE("bar of " + std::to_string(barHeight));
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.result.won, 0);
        // 120 - 7 x 19 and 50 - 7 x 8 both reach 0 at the seventh miss.
        EXPECT_EQ(o.counts().missed, 7);
        // The log's life falls by a miss's share of the bar to nothing.
        ASSERT_EQ(o.judged(Missed), 7u);
        const int32_t cost = barHeight == 240 ? 19 : 8;
        int32_t life = barHeight / 2;
        for (const JudgementEntry& entry : o.result.log.entries()) {
            life = std::max(0, life - cost);
            EXPECT_EQ(entry.life, life);
        }
        EXPECT_EQ(o.result.log.lifeShare(o.result.log.entries().back()), 0.0);
        EXPECT_EQ(o.counts().maxCombo, 0);
    }
}

TEST_F(GameTest, UnhitArrowsAreMissedAtEveryTempo) {
    // Above about 412 BPM an arrow leaves the scene before it is 200 ms late.
    for (int bpm : {150, 450, 700, 2000}) {
        SCOPED_TRACE("bpm " + std::to_string(bpm));
        loadTestSong(session, "#BPM:" + std::to_string(bpm) + ";\n#GAP:1000;\n#SINGLE:BASIC:1:4;\n", 3000);
        start();
        const GameOutcome o = play();
        EXPECT_EQ(o.counts().missed, 1);
        ASSERT_EQ(o.judged(Missed), 1u);
        EXPECT_FALSE(o.result.log.entries()[0].pressed());
    }
}

TEST_F(GameTest, Jumps) {
    // A jump at 2000 ms (left and right).
    const std::string jump = "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:B;\n";
    loadTestSong(session, jump, 4000);
    start();
    press(DirectionLeft, 2000);
    press(DirectionRight, 2000);
    GameOutcome both = play();
    EXPECT_EQ(both.counts().marvelous, 1);
    EXPECT_EQ(both.counts().maxCombo, 1);

    loadTestSong(session, jump, 4000);
    start();
    press(DirectionLeft, 2000);
    GameOutcome one = play();
    EXPECT_EQ(one.counts().marvelous, 0);
    EXPECT_EQ(one.counts().missed, 2);

    loadTestSong(session, jump, 4000);
    start();
    press(DirectionLeft, 2000);
    press(DirectionRight, 2032);  // the second direction still in time
    GameOutcome late = play();
    EXPECT_EQ(late.counts().perfect, 1);
}

TEST_F(GameTest, DirectionHeldAcrossTwoArrowsMissesTheSecond) {
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:44;\n", 4000);
    start();
    press(DirectionLeft, 2000);
    const GameOutcome o = play();
    EXPECT_EQ(o.counts().marvelous, 1);
    EXPECT_EQ(o.counts().missed, 1);
}

TEST_F(GameTest, HoldNeverPressedGivesOneHoldOkThenOneHoldNg) {
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:4!4000000004;\n", 8000);
    start();
    const GameOutcome o = play();
    EXPECT_EQ(o.result.won, 1);
    EXPECT_EQ(o.counts().maxCombo, 1);  // the head's HoldOK, then broken
    EXPECT_EQ(o.counts().missed, 1);    // the tap of the hold's start
}

TEST_F(GameTest, NegativeItemTimesAreJudgedLikeAnyOther) {
    // Origin at -160 - 128 = -288: taps at -288, -48 and 192 ms.
    loadTestSong(session, "#BPM:125;\n#GAP:-160;\n#SINGLE:BASIC:1:424;\n", 3000);
    start();
    press(DirectionDown, 0);
    release(DirectionDown, 100);
    press(DirectionLeft, 192);
    const GameOutcome o = play();
    EXPECT_EQ(o.counts().missed, 1);  // already 288 ms late in the first frame
    EXPECT_EQ(o.counts().great, 1);  // -48 judged in the first frame: 48 ms late
    EXPECT_EQ(o.counts().marvelous, 1);
}

TEST_F(GameTest, AnEmptyChartEndsAsWonAndMusicThatCannotBePlayedGoesBackToTheSongSelect) {
    loadTestSong(session, "#BPM:125;\n#SINGLE:BASIC:1:;\n", 1000);
    start();
    GameOutcome empty = play();
    EXPECT_EQ(empty.result.won, 1);
    EXPECT_EQ(empty.counts().maxCombo, 0);

    freeMusic(session.songToPlay);  // the same folder would keep its decoded music
    loadTestSong(session, "#BPM:125;\n#SINGLE:BASIC:1:2222;\n", -1);
    writeFile("songs/Test/song/song.ogg", "not music");
    const std::string said = capturedOutput([&] { start(); });
    EXPECT_NE(said.find("unable to play the music file:songs/Test/song/song.ogg\n"), std::string::npos)
        << said;
    // The game's log as it stands in each frame the game runs.
    size_t judged = 0;
    const StepGame* silentGame = game;
    machine.watchers.push_back([&] {
        if (CurrentScene == silentGame) judged = silentGame->judgements().entries().size();
        return false;
    });
    GameOutcome silent = play();
    machine.watchers.clear();
    EXPECT_FALSE(silent.results);  // no "You win!" for a song that never played
    EXPECT_TRUE(silent.backToSongs);
    EXPECT_EQ(judged, 0u);  // no step judged, not even missed
}

TEST_F(GameTest, EscapeGoesBackToTheSongSelectWithoutResults) {
    loadTestSong(session, OwnChart, 20000, Maniac);
    start();
    machine.keyAt(game->songStartTicks() + 500, true, SDLK_ESCAPE);
    const GameOutcome o = play();
    EXPECT_FALSE(o.results);
    EXPECT_TRUE(o.backToSongs);
}

TEST_F(GameTest, EscapeInTheFrameTheMusicEndsHandsOverOnce) {
    loadTestSong(session, "#BPM:125;\n#SINGLE:BASIC:1:;\n", 160);
    start();
    machine.keyAt(game->songStartTicks() + 160, true, SDLK_ESCAPE);
    const GameOutcome o = play();
    EXPECT_TRUE(o.backToSongs);
    EXPECT_FALSE(o.results);
    EXPECT_EQ(CurrentScene, nullptr);  // the one successor was ended by the harness
}

}  // namespace
