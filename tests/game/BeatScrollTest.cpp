// The game's arrows scroll by the chart's beats: through a tempo doubling,
// a stop, a delay and a warp, at x1, x2 and C300, and reversed; the
// judgement is the same whatever the scroll, and a hold's body stands
// still through a stop.
#include "GameHarness.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// 120 BPM doubled at beat 4, a stop of one beat (of 240 BPM) at 6, a delay
// of half a second at 8, a warp from 10 to 12. A tap on every beat but 1
// and 3 (those at 10 and 11 are warped over); a hold from 5 to 7 over the
// stop on the right, its head a tap as well.
const std::string TimedSong =
    "#TITLE:Timed;\n#MUSIC:song.ogg;\n#OFFSET:0;\n#BPMS:0=120,4=240;\n#STOPS:6=0.25;\n#DELAYS:8=0.5;\n#WARPS:10=2;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#METER:5;\n#NOTES:\n"
    "1000\n0000\n0100\n0000\n,\n0010\n0002\n1000\n0103\n,\n0010\n0001\n1000\n0100\n,\n0010\n0001\n1000\n0000\n;\n";
// The taps' times: 500 ms a beat, 250 from beat 4, the stop after beat 6,
// the delay before beat 8, beats 10 to 12 in no time.
const std::vector<int> TapTimes = {-128, 872, 1872, 2122, 2372, 2872, 3622, 3872, 4122, 4372, 4622};

class BeatScrollTest : public GameTest {
protected:
    ~BeatScrollTest() override {
        if (game) game->end();
    }
    // The game of the timed song; steps receives its chart's steps, as
    // the game takes them from the chart as they spawn.
    void startTimed(ScrollSpeed speed, bool reverse = false, std::vector<PlannedStep>* steps = nullptr) {
        session.options.speed = speed;
        session.options.reverse = reverse;
        // Left unplayed, the song goes on to its end.
        session.options.noFail = true;
        loadTestFolder(session, {{"song.ssc", TimedSong}}, 8000);
        if (steps) *steps = chosenSteps(session.songToPlay, Basic);
        capturedOutput([&] { start(); });
    }
    void frameAt(int songMs) {
        machine.now = game->songStartTicks() + static_cast<uint32_t>(songMs);
        capturedOutput([&] { game->update(); });
    }
    int padX() {
        for (auto& entry : game->objects) {
            StepItem* item = entry.first->asItem();
            if (item && item->kind == KindPad) return item->x;
        }
        return INT32_MIN;
    }
    // Each tap arrow on the scene by its step's time: its pixels from the pads along the lanes.
    std::map<int, int> tapOffsets(bool reverse) {
        std::map<int, int> out;
        const int pads = padX();
        for (auto& entry : game->objects) {
            StepItem* item = entry.first->asItem();
            if (!item || item->kind != KindArrow) continue;
            auto* arrow = static_cast<StepArrow*>(item);
            out[arrow->wholeTime] = reverse ? pads - arrow->x : arrow->x - pads;
        }
        return out;
    }
};

TEST_F(BeatScrollTest, EveryArrowStandsWhereTheChartsBeatsPutItAtEverySpeedAndReversed) {
    struct Row {
        int t;            // song ms
        const char* was;  // where the song stands then
        std::vector<int> x1, x2, c300;  // the taps' pixels from the pads, by TapTimes
    };
    const Row rows[] = {
        {372, "beat 1, at 120 BPM",
         {-64, 64, 192, 256, 320, 384, 448, 512, 704, 768, 832},
         {-128, 128, 384, 512, 640, 768, 896, 1024, 1408, 1536, 1664},
         {-150, 150, 450, 525, 600, 750, 975, 1050, 1125, 1200, 1275}},
        {1872, "beat 4, where the tempo doubles",
         {-256, -128, 0, 64, 128, 192, 256, 320, 512, 576, 640},
         {-512, -256, 0, 128, 256, 384, 512, 640, 1024, 1152, 1280},
         {-600, -300, 0, 75, 150, 300, 525, 600, 675, 750, 825}},
        {2497, "beat 6, halfway through the stop",
         {-384, -256, -128, -64, 0, 64, 128, 192, 384, 448, 512},
         {-768, -512, -256, -128, 0, 128, 256, 384, 768, 896, 1024},
         {-787, -487, -187, -112, -37, 112, 337, 412, 487, 562, 637}},
        {3372, "beat 8, halfway through the delay",
         {-512, -384, -256, -192, -128, -64, 0, 64, 256, 320, 384},
         {-1024, -768, -512, -384, -256, -128, 0, 128, 512, 640, 768},
         {-1050, -750, -450, -375, -300, -150, 75, 150, 225, 300, 375}},
        {4122, "beat 12, the warp jumped",
         {-768, -640, -512, -448, -384, -320, -256, -192, 0, 64, 128},
         {-1536, -1280, -1024, -896, -768, -640, -512, -384, 0, 128, 256},
         {-1275, -975, -675, -600, -525, -375, -150, -75, 0, 75, 150}},
    };
    const ScrollSpeed x1, x2 = ScrollSpeed::followingTempo(8), c300 = ScrollSpeed::constant(300);
    for (bool reverse : {false, true}) {
        for (const auto& [speed, column] : {std::make_pair(x1, &Row::x1), std::make_pair(x2, &Row::x2),
                                            std::make_pair(c300, &Row::c300)}) {
            SCOPED_TRACE(speed.text() + (reverse ? " reversed" : ""));
            startTimed(speed, reverse);
            EXPECT_EQ(padX(), reverse ? 256 : 24);
            for (const Row& row : rows) {
                SCOPED_TRACE(row.was);
                frameAt(row.t);
                const std::map<int, int> seen = tapOffsets(reverse);
                const std::vector<int>& expected = row.*column;
                for (size_t k = 0; k < TapTimes.size(); ++k) {
                    const auto found = seen.find(TapTimes[k]);
                    // Every arrow within the screen is there; one off it may be, where it stands.
                    if (expected[k] >= -24 && expected[k] <= 296) {
                        EXPECT_NE(found, seen.end()) << TapTimes[k];
                    }
                    if (found != seen.end()) {
                        EXPECT_EQ(found->second, expected[k]) << TapTimes[k];
                    }
                }
            }
            game->end();
            game = nullptr;
        }
    }
}

TEST_F(BeatScrollTest, EveryPressIsJudgedAsAtAConstantSpeed) {
    // Presses early and late by the same errors, whatever the scroll: the
    // same judgement of every step, each at its step's time. (A hold's
    // pieces add to the combo as they pass the pads, as many as it is drawn
    // with; the hold itself is kept or let go alike.)
    const int errors[] = {150, 15, -30, 50, -70, 100, -10, 25, -45, 130, 5};
    std::vector<std::vector<JudgementEntry>> logs;
    for (const auto& [speed, reverse] : {std::make_pair(ScrollSpeed::constant(300), false),
                                         std::make_pair(ScrollSpeed(), false),
                                         std::make_pair(ScrollSpeed::followingTempo(8), false),
                                         std::make_pair(ScrollSpeed::followingTempo(32), true)}) {
        SCOPED_TRACE(speed.text());
        std::vector<PlannedStep> steps;
        startTimed(speed, reverse, &steps);
        size_t k = 0;
        for (const PlannedStep& step : steps) {
            // The hold's head is a tap of its own, pressed with the hold.
            if (step.direction == DirectionRight && step.time == 2122) {
                if (step.endTime >= 0) {
                    press(step.direction, step.time + 10);
                    release(step.direction, step.endTime + 30);
                }
            } else {
                const double at = step.time + errors[k++ % 11];
                press(step.direction, at);
                release(step.direction, at + 40);
            }
        }
        const GameOutcome outcome = play();
        ASSERT_TRUE(outcome.results);
        std::vector<JudgementEntry> judged;
        for (const JudgementEntry& entry : outcome.result.log.entries()) {
            if (entry.kind != HoldOK || entry.endsHold) judged.push_back(entry);
        }
        logs.push_back(judged);

    }
    ASSERT_EQ(logs[0].size(), 12u);  // eleven taps and the hold
    // A press 10 ms after the hold's head, another 150 ms after the first step's.
    EXPECT_EQ(logs[0][0].kind, Boo);
    for (const JudgementEntry& entry : logs[0]) EXPECT_NE(entry.kind, Missed);
    for (size_t i = 1; i < logs.size(); ++i) {
        ASSERT_EQ(logs[i].size(), logs[0].size()) << i;
        for (size_t k = 0; k < logs[0].size(); ++k) {
            EXPECT_EQ(logs[i][k].kind, logs[0][k].kind) << i << " " << k;
            EXPECT_EQ(logs[i][k].stepMs, logs[0][k].stepMs) << i << " " << k;
            EXPECT_EQ(logs[i][k].pressMs, logs[0][k].pressMs) << i << " " << k;
        }
    }
}

TEST_F(BeatScrollTest, AHoldsBodyStandsStillThroughAStopAndIsAsLongAsItsBeats) {
    for (const ScrollSpeed speed : {ScrollSpeed(), ScrollSpeed::followingTempo(8), ScrollSpeed::constant(300)}) {
        SCOPED_TRACE(speed.text());
        startTimed(speed);
        // The hold's pieces, by their song times, from the pads.
        const auto pieces = [&] {
            std::map<std::pair<double, double>, int> out;
            for (auto& entry : game->objects) {
                StepItem* item = entry.first->asItem();
                if (item && item->kind == KindHoldPiece) {
                    auto* piece = static_cast<StepHold*>(item);
                    out[{piece->startTime, piece->endTime}] = piece->x - padX();
                }
            }
            return out;
        };
        frameAt(1872);
        const auto before = pieces();
        ASSERT_GE(before.size(), 3u);
        // Head at 2122, end at 2872: two beats, 128 pixels at x1 however
        // long the stop makes it; 750 ms at a constant speed.
        const int head = before.at({2122, 2122}), end = before.at({2872, 2872});
        EXPECT_EQ(end - head, speed.isConstant() ? 225 : 128 * speed.quarters() / 4);
        frameAt(2372);
        const auto stopping = pieces();
        for (int t : {2422, 2497, 2597}) {
            frameAt(t);
            if (speed.isConstant()) {
                EXPECT_NE(pieces(), stopping) << t;  // on it goes
            } else {
                EXPECT_EQ(pieces(), stopping) << t;  // standing, as long as the stop began
            }
        }
        game->end();
        game = nullptr;
    }
}

TEST_F(BeatScrollTest, AStepComesIntoViewByItsPositionLongBeforeItIsDueAndOutOfTurn) {
    // Through a stop of ten seconds at beat 5 (120 BPM) the tap at beat 6
    // stands a beat from the pads; under a scroll of 10, then -15, the tap
    // at beat 5.5 comes into view before the one at beat 5, far off at 640,
    // and the one at 6 stands behind the pads.
    struct Case {
        const char* timing;
        int t;                          // song ms
        std::map<int, int> shown;       // taps on the scene then: their beat (in halves) and their pixels from the pads
    };
    const Case cases[] = {
        {"#STOPS:5=10;\n", 2372 + 5000, {{10, 0}, {11, 32}, {12, 64}}},
        {"#SCROLLS:0=1,4=10,5=-15,6=1;\n", 1872, {{10, 640}, {11, 160}, {12, -320}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timing);
        const std::string song = std::string("#TITLE:Far;\n#MUSIC:song.ogg;\n#OFFSET:0;\n#BPMS:0=120;\n") + c.timing +
                                 "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#METER:5;\n#NOTES:\n"
                                 "0000\n0000\n0000\n0000\n,\n0000\n0000\n1000\n0100\n0010\n0000\n0000\n0000\n;\n";
        session.options.speed = ScrollSpeed();
        loadTestFolder(session, {{"song.ssc", song}}, 30000);
        std::map<double, int> halves;  // the taps' times to their beats in halves
        for (StepSongItem* item : session.songToPlay.chart(Basic).items) halves[item->getTime()] = static_cast<int>(item->getBeat() * 2);
        capturedOutput([&] { start(); });
        frameAt(c.t);
        std::map<int, int> shown;
        for (auto& entry : game->objects) {
            StepItem* item = entry.first->asItem();
            if (item && item->kind == KindArrow) {
                auto* arrow = static_cast<StepArrow*>(item);
                shown[halves.at(arrow->time)] = arrow->x - padX();
            }
        }
        EXPECT_EQ(shown, c.shown);
        game->end();
        game = nullptr;
    }
}

TEST_F(BeatScrollTest, AHoldTheChartsSpeedFactorStretchesShowsNoGaps) {
    // Twice the scroll from the start: a hold of four beats is 512 pixels at x1.
    for (const char* speeds : {"", "#SPEEDS:0=2=0=0;\n"}) {
        SCOPED_TRACE(speeds);
        const std::string song = std::string("#TITLE:Long;\n#MUSIC:song.ogg;\n#OFFSET:0;\n#BPMS:0=120;\n") + speeds +
                                 "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#METER:5;\n#NOTES:\n"
                                 "0000\n0000\n0000\n0000\n,\n2000\n0000\n0000\n0000\n,\n3000\n0000\n0000\n0000\n;\n";
        session.options.speed = ScrollSpeed();
        session.options.noFail = true;
        loadTestFolder(session, {{"song.ssc", song}}, 10000);
        capturedOutput([&] { start(); });
        frameAt(1372);  // beat 3: the head a beat from the pads
        std::vector<std::pair<int, int>> drawn;  // each piece's first and last pixel
        for (auto& entry : game->objects) {
            StepItem* item = entry.first->asItem();
            if (item && item->kind == KindHoldPiece) drawn.push_back({item->x, item->x + item->frames[0].width});
        }
        std::sort(drawn.begin(), drawn.end());
        ASSERT_GE(drawn.size(), 3u);
        const int scale = *speeds ? 2 : 1;
        EXPECT_EQ(drawn.front().first - padX(), 64 * scale);              // the head
        EXPECT_EQ(drawn.back().first - padX(), 64 * scale + 256 * scale);  // the end
        for (size_t k = 1; k < drawn.size(); ++k) EXPECT_LE(drawn[k].first, drawn[k - 1].second) << k;
        game->end();
        game = nullptr;
    }
}

// A real chart written to be seen by its beats, beside the repository when it is there.
const std::string AntsChart = std::string(STEPLANE_SHARED_DIR) +
                              "/realdata/sm/noahm__simfile-parser/Bhop Ball__[T07] Ants (No CMOD)__02 Ants.sm";

TEST_F(BeatScrollTest, ARealChartOfTempoChangesAndStopsPlaysPerfectlyAtEveryScroll) {
    if (!std::filesystem::exists(AntsChart)) GTEST_SKIP() << "no shared step files here";
    const std::string text = readFile(AntsChart);
    for (const auto& [speed, reverse] : {std::make_pair(ScrollSpeed(), false),
                                         std::make_pair(ScrollSpeed::followingTempo(16), false),
                                         std::make_pair(ScrollSpeed::constant(450), false),
                                         std::make_pair(ScrollSpeed(), true)}) {
        SCOPED_TRACE(speed.text() + (reverse ? " reversed" : ""));
        session.options.speed = speed;
        session.options.reverse = reverse;
        loadTestFolder(session, {{"song.sm", text}}, 0, SManiac);
        double end = 0;
        for (const PlannedStep& step : chosenSteps(session.songToPlay, SManiac)) end = std::max({end, step.time, step.endTime});
        ASSERT_GT(end, 60000);
        loadTestFolder(session, {{"song.sm", text}}, static_cast<int>(end) + 3000, SManiac);
        expectPerfectPlay(SManiac);
    }
}

}  // namespace
