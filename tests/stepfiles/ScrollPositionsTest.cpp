// Where the arrows of a chart stand as its song plays, read from SSC text
// and DWI files: every arrow's pixels from the pads at chosen song times,
// tempo-following and constant, the scroll and speed factors as written,
// and the real step files beside the repository.
#include "charts/ScrollFrame.h"
#include "library/ScrollSpeed.h"
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"
#include "stepfiles/SimfileTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string sscChart(const std::string& difficulty, const std::string& own, const std::string& notes) {
    return "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:" + difficulty + ";\n#METER:5;\n" + own +
           "#NOTES:\n" + notes + "\n;\n";
}

struct Read {
    explicit Read(const std::string& text) {
        song.clearCharts();
        readSimfileText(song, text, true, false);
    }
    const ScrollTimeline& scroll(int difficulty = Basic) const { return *song.chart(difficulty).scroll; }
    std::vector<const StepSongItem*> taps(int difficulty = Basic) const {
        std::vector<const StepSongItem*> out;
        for (const StepSongItem* item : song.chart(difficulty).items) {
            if (item->kind == ItemTap) out.push_back(item);
        }
        return out;
    }
    const StepSongHold* hold(int difficulty = Basic) const {
        for (const StepSongItem* item : song.chart(difficulty).items) {
            if (item->kind == ItemHold) return static_cast<const StepSongHold*>(item);
        }
        return nullptr;
    }
    SongInfo song;
};

// Pixels from the pads of each tap at song time t.
std::vector<int> offsetsAt(const Read& read, double t, ScrollSpeed speed, bool reverse = false) {
    ScrollTimeline::Cursor cursor;
    ScrollFrame frame = speed.frame(read.scroll().at(t, cursor));
    if (reverse) frame = frame.reversed();
    std::vector<int> out;
    for (const StepSongItem* tap : read.taps()) {
        out.push_back(frame.offset(read.scroll().positionOf(tap->beat), static_cast<int32_t>(tap->time - t)));
    }
    return out;
}

// 120 BPM: beat b at 500 b - 128 ms. A tap on the left every two beats, 0 to 14.
const std::string Steady = "#OFFSET:0;\n#BPMS:0=120;\n";
const std::string EveryTwoBeats = "1000\n0000\n1000\n0000\n,\n1000\n0000\n1000\n0000\n,\n"
                                  "1000\n0000\n1000\n0000\n,\n1000\n0000\n1000\n0000\n";

// 120 BPM doubled at beat 4, a stop of one beat (of 240 BPM) at 6, a delay
// of half a second at 8, a warp from 10 to 12. A tap on every beat but 1
// and 3 (those at 10 and 11 are warped over); a hold from 5 to 7 over the stop.
const std::string Timed = "#OFFSET:0;\n#BPMS:0=120,4=240;\n#STOPS:6=0.25;\n#DELAYS:8=0.5;\n#WARPS:10=2;\n";
const std::string TimedNotes =
    "1000\n0000\n0100\n0000\n,\n0010\n0002\n1000\n0103\n,\n0010\n0001\n1000\n0100\n,\n0010\n0001\n1000\n0000\n";

TEST(ScrollPositions, EveryArrowStandsWhereTheChartsBeatsPutIt) {
    const Read read(Timed + sscChart("Easy", "", TimedNotes));
    // The taps' beats and times: 500 ms a beat, 250 from beat 4, the stop
    // after beat 6, the delay before beat 8, beats 10 to 12 in no time.
    std::vector<double> beats, times;
    for (const StepSongItem* tap : read.taps()) {
        beats.push_back(tap->beat);
        times.push_back(tap->time);
    }
    EXPECT_EQ(beats, (std::vector<double>{0, 2, 4, 5, 6, 7, 8, 9, 12, 13, 14}));
    EXPECT_EQ(times, (std::vector<double>{-128, 872, 1872, 2122, 2372, 2872, 3622, 3872, 4122, 4372, 4622}));

    struct Row {
        double t;         // song ms
        const char* was;  // where the song stands then
        std::vector<int> x1, x2, c300;
    };
    const Row rows[] = {
        {-628, "beat -1, before the first step",
         {64, 192, 320, 384, 448, 512, 576, 640, 832, 896, 960},
         {128, 384, 640, 768, 896, 1024, 1152, 1280, 1664, 1792, 1920},
         {150, 450, 750, 825, 900, 1050, 1275, 1350, 1425, 1500, 1575}},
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
        {2747, "beat 6.5, after the stop",
         {-416, -288, -160, -96, -32, 32, 96, 160, 352, 416, 480},
         {-832, -576, -320, -192, -64, 64, 192, 320, 704, 832, 960},
         {-862, -562, -262, -187, -112, 37, 262, 337, 412, 487, 562}},
        {3372, "beat 8, halfway through the delay",
         {-512, -384, -256, -192, -128, -64, 0, 64, 256, 320, 384},
         {-1024, -768, -512, -384, -256, -128, 0, 128, 512, 640, 768},
         {-1050, -750, -450, -375, -300, -150, 75, 150, 225, 300, 375}},
        {4121, "beat 9.996, just before the warp: truncated toward zero",
         {-639, -511, -383, -319, -255, -191, -127, -63, 128, 192, 256},
         {-1279, -1023, -767, -639, -511, -383, -255, -127, 256, 384, 512},
         {-1274, -974, -674, -599, -524, -374, -149, -74, 0, 75, 150}},
        {4122, "beat 12, the warp jumped",
         {-768, -640, -512, -448, -384, -320, -256, -192, 0, 64, 128},
         {-1536, -1280, -1024, -896, -768, -640, -512, -384, 0, 128, 256},
         {-1275, -975, -675, -600, -525, -375, -150, -75, 0, 75, 150}},
        {4247, "beat 12.5",
         {-800, -672, -544, -480, -416, -352, -288, -224, -32, 32, 96},
         {-1600, -1344, -1088, -960, -832, -704, -576, -448, -64, 64, 192},
         {-1312, -1012, -712, -637, -562, -412, -187, -112, -37, 37, 112}},
    };
    const ScrollSpeed x1, x2 = ScrollSpeed::followingTempo(8), c300 = ScrollSpeed::constant(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.was);
        EXPECT_EQ(offsetsAt(read, row.t, x1), row.x1);
        EXPECT_EQ(offsetsAt(read, row.t, x2), row.x2);
        EXPECT_EQ(offsetsAt(read, row.t, c300), row.c300);
        // Reverse: the lanes run the other way, every offset mirrored.
        for (ScrollSpeed speed : {x1, x2, c300}) {
            std::vector<int> mirrored;
            for (int x : offsetsAt(read, row.t, speed)) mirrored.push_back(-x);
            EXPECT_EQ(offsetsAt(read, row.t, speed, true), mirrored) << speed.text();
        }
    }
}

TEST(ScrollPositions, TheSongsPositionWalksEitherWayAsAFreshLookupSeesIt) {
    const Read read(Timed + sscChart("Easy", "", TimedNotes));
    const ScrollTimeline& scroll = read.scroll();
    std::vector<double> times;
    for (double t = -1000; t <= 5000; t += 7) times.push_back(t);
    ScrollTimeline::Cursor walking;
    auto same = [&](double t) {
        ScrollTimeline::Cursor fresh;
        const ScrollTimeline::Moment a = scroll.at(t, walking), b = scroll.at(t, fresh);
        return a.position == b.position && a.beat == b.beat && a.speedFactor == b.speedFactor;
    };
    for (double t : times) EXPECT_TRUE(same(t)) << t;
    for (size_t i = times.size(); i-- > 0;) EXPECT_TRUE(same(times[i])) << times[i];
    for (double t : {4122.0, -900.0, 2497.0, 2496.0, 5000.0, 0.0}) EXPECT_TRUE(same(t)) << t;
}

TEST(ScrollPositions, WhereTimeRunsBackTheSongWaitsThenJumpsTheBeatsItPassed) {
    // A stop of -0.5 s at beat 4 or a tempo of -120 from 4 to 5: the beats
    // time runs back over are jumped once the song's time has caught up.
    struct Case {
        const char* timing;
        double jumpMs, before, after;  // the song's beat just before the jump and at it
    };
    const Case cases[] = {
        {"#BPMS:0=120;\n#STOPS:4=-0.5;\n", 1872, 3.998, 5},
        {"#BPMS:0=120,4=-120,5=120;\n", 1872, 3.998, 6},
    };
    for (const Case& c : cases) {
        const Read read(std::string("#OFFSET:0;\n") + c.timing + sscChart("Easy", "", EveryTwoBeats));
        ScrollTimeline::Cursor cursor;
        EXPECT_NEAR(read.scroll().at(c.jumpMs - 1, cursor).beat, c.before, 1e-9) << c.timing;
        EXPECT_DOUBLE_EQ(read.scroll().at(c.jumpMs, cursor).beat, c.after) << c.timing;
        EXPECT_DOUBLE_EQ(read.scroll().at(c.jumpMs + 250, cursor).beat, c.after + 0.5) << c.timing;
        // The steps still played stand at the pads at their times; at the
        // jump two beats share one moment, and the song shows the later.
        std::vector<double> played;
        for (const StepSongItem* tap : read.taps()) {
            played.push_back(tap->beat);
            if (tap->time == c.jumpMs && tap->beat < c.after) continue;
            EXPECT_EQ(read.scroll().at(tap->time, cursor).position, read.scroll().positionOf(tap->beat)) << tap->beat;
        }
        EXPECT_EQ(played, (std::vector<double>{0, 2, 4, 6, 8, 10, 12, 14})) << c.timing;
    }
}

TEST(ScrollPositions, AHoldOverAStopKeepsItsBodyStandingThroughIt) {
    const Read read(Timed + sscChart("Easy", "", TimedNotes));
    const StepSongHold* hold = read.hold();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->beat, 5);
    EXPECT_EQ(hold->endBeat, 7);
    const ScrollTimeline::Span span = read.scroll().holdOf(*hold);
    // Head and end of the body at x1, from the pads, at a song time.
    auto body = [&](double t, ScrollSpeed speed) {
        ScrollTimeline::Cursor cursor;
        const ScrollFrame frame = speed.frame(read.scroll().at(t, cursor));
        return std::make_pair(frame.offset(span.head, static_cast<int32_t>(hold->time - t)),
                              frame.offset(span.end, static_cast<int32_t>(hold->endTime - t)));
    };
    const ScrollSpeed x1;
    // Two beats long, 128 pixels, however long the stop makes it in time.
    EXPECT_EQ(hold->endTime - hold->time, 750);
    EXPECT_EQ(body(1872, x1), std::make_pair(64, 192));
    // Held from beat 5: the part ahead of the pads stands still through the
    // stop, as long as it was when the stop began.
    EXPECT_EQ(body(2372, x1), std::make_pair(-64, 64));
    EXPECT_EQ(body(2497, x1), std::make_pair(-64, 64));
    EXPECT_EQ(body(2622, x1), std::make_pair(-64, 64));
    EXPECT_EQ(body(2747, x1), std::make_pair(-96, 32));
    // At a constant speed the same hold is its 750 ms, and the part ahead
    // shrinks through the stop as time runs on.
    const ScrollSpeed c300 = ScrollSpeed::constant(300);
    EXPECT_EQ(body(1872, c300), std::make_pair(75, 300));
    EXPECT_EQ(body(2372, c300), std::make_pair(-75, 150));
    EXPECT_EQ(body(2622, c300), std::make_pair(-150, 75));

    // A scroll factor of 2 over the hold stretches its body to twice the length, 0.5 shrinks it.
    for (const auto& [factor, pixels] : {std::make_pair("2", 256), std::make_pair("0.5", 64)}) {
        const Read scrolled(Timed + "#SCROLLS:0=1,5=" + factor + ",7=1;\n" + sscChart("Easy", "", TimedNotes));
        const ScrollTimeline::Span stretched = scrolled.scroll().holdOf(*scrolled.hold());
        EXPECT_EQ((stretched.end - stretched.head) * 64 / 65536, pixels) << factor;
    }
}


double beatsOf(ScrollPosition position) { return static_cast<double>(position) / ScrollUnitsPerBeat; }

TEST(ScrollPositions, ScrollFactorsMovePositionsFromTheirBeatOn) {
    struct Case {
        const char* scrolls;
        std::vector<double> positions;  // of the taps at 0, 2, ... 14
        bool forward;
    };
    const Case cases[] = {
        {"", {0, 2, 4, 6, 8, 10, 12, 14}, true},
        {"#SCROLLS:0=1,4=2,8=0.5;\n", {0, 2, 4, 8, 12, 13, 14, 15}, true},
        {"#SCROLLS:8=0.5,0=1,4=2;\n", {0, 2, 4, 8, 12, 13, 14, 15}, true},  // in any order
        {"#SCROLLS:4=0,4=3;\n", {0, 2, 4, 10, 16, 22, 28, 34}, true},        // of two on a beat the last
        {"#SCROLLS:0=1,4=0,8=1;\n", {0, 2, 4, 4, 4, 6, 8, 10}, true},        // standing still
        {"#SCROLLS:0=1,6=-1,10=1;\n", {0, 2, 4, 6, 4, 2, 4, 6}, false},      // backwards
    };
    for (const Case& c : cases) {
        const Read read(Steady + c.scrolls + sscChart("Easy", "", EveryTwoBeats));
        std::vector<double> positions;
        for (const StepSongItem* tap : read.taps()) positions.push_back(beatsOf(read.scroll().positionOf(tap->beat)));
        EXPECT_EQ(positions, c.positions) << c.scrolls;
        EXPECT_EQ(read.scroll().forwardOnly(), c.forward) << c.scrolls;
        // The song stands on each tap's position at the tap's time.
        ScrollTimeline::Cursor cursor;
        for (const StepSongItem* tap : read.taps()) {
            EXPECT_EQ(read.scroll().at(tap->time, cursor).position, read.scroll().positionOf(tap->beat)) << c.scrolls;
        }
    }
    // At beat 10 (4872 ms) on x1 under 0=1,4=2,8=0.5: the taps at 64 px a beat of scroll.
    const Read read(Steady + "#SCROLLS:0=1,4=2,8=0.5;\n" + sscChart("Easy", "", EveryTwoBeats));
    EXPECT_EQ(offsetsAt(read, 4872, ScrollSpeed()), (std::vector<int>{-832, -704, -576, -320, -64, 0, 64, 128}));
}

TEST(ScrollPositions, AChartsOwnFactorsReplaceTheSongs) {
    const Read read(Steady + "#SCROLLS:0=1;\n#SPEEDS:0=1=0=0;\n" + sscChart("Easy", "", EveryTwoBeats) +
                    sscChart("Medium", "#SCROLLS:0=2;\n", EveryTwoBeats) +
                    sscChart("Hard", "#SPEEDS:0=3=0=0;\n", EveryTwoBeats));
    ScrollTimeline::Cursor cursor;
    EXPECT_EQ(read.scroll(Basic).positionOf(14), scrollPositionOf(14));
    EXPECT_EQ(read.scroll(Another).positionOf(14), scrollPositionOf(28));
    EXPECT_EQ(read.scroll(Maniac).positionOf(14), scrollPositionOf(14));
    EXPECT_EQ(read.scroll(Basic).at(1000, cursor).speedFactor, 1);
    EXPECT_EQ(read.scroll(Maniac).at(1000, cursor = {}).speedFactor, 3);
    // Charts of the song's timing share its one scroll.
    const Read same(Steady + sscChart("Easy", "", EveryTwoBeats) + sscChart("Medium", "", EveryTwoBeats));
    EXPECT_EQ(same.song.chart(Basic).scroll, same.song.chart(Another).scroll);
}

TEST(ScrollPositions, SpeedFactorsAreReachedOverTheirSpan) {
    // From 1 to 2 over two beats from beat 4, then to 0.5 over one second
    // from beat 8; the 3-field entry has its span in beats.
    const Read read(Steady + "#SPEEDS:0=1=0=0,4=2=2=0,8=0.5=1=1,12=4=0;\n" + sscChart("Easy", "", EveryTwoBeats));
    struct Case {
        double t, factor;
    };
    const Case cases[] = {
        {-628, 1}, {1872, 1}, {2372, 1.5}, {2622, 1.75}, {2872, 2}, {3372, 2},
        {3872, 2}, {4372, 1.25}, {4872, 0.5}, {5372, 0.5}, {5872, 4}, {9999, 4},
    };
    ScrollTimeline::Cursor cursor;
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(read.scroll().at(c.t, cursor).speedFactor, c.factor) << c.t;
    // The factor scales the tempo-following offsets, not the constant ones:
    // at beat 9 (4372 ms), the tap at 10 is a beat ahead at 1.25.
    EXPECT_EQ(offsetsAt(read, 4372, ScrollSpeed())[5], 80);
    EXPECT_EQ(offsetsAt(read, 4372, ScrollSpeed::followingTempo(8))[5], 160);
    EXPECT_EQ(offsetsAt(read, 4372, ScrollSpeed::constant(300))[5], 150);
    // A negative factor runs the arrows backwards: the coming tap stands behind the pads.
    const Read back(Steady + "#SPEEDS:0=-1=0=0;\n" + sscChart("Easy", "", EveryTwoBeats));
    EXPECT_EQ(offsetsAt(back, 372, ScrollSpeed())[1], -64);

    // A span in beats through a stop: the factor moves on in song time, its
    // end where the song reaches the span's last beat.
    const Read stopped(Steady + "#STOPS:5=1;\n#SPEEDS:4=3=2=0;\n" + sscChart("Easy", "", EveryTwoBeats));
    EXPECT_DOUBLE_EQ(stopped.scroll().at(1872 + 1000, cursor = {}).speedFactor, 2);  // halfway through 2 s
    EXPECT_DOUBLE_EQ(stopped.scroll().at(1872 + 2000, cursor).speedFactor, 3);
}

TEST(ScrollPositions, MalformedScrollAndSpeedEntriesAreDropped) {
    const Read read(Steady + "#SCROLLS:0=1,x=2,4=,4=2=3,8=inf,,12=0.5;\n" +
                    "#SPEEDS:0=1=0=0,4=2,4=2=-1=0,4=2=1=2,4=a=1=0,8=2=1=1=5,12=3=1, ;\n" +
                    sscChart("Easy", "", EveryTwoBeats));
    EXPECT_EQ(read.song.notes.droppedScrolls, 4);
    EXPECT_EQ(read.song.notes.droppedSpeeds, 5);
    EXPECT_EQ(read.scroll().positionOf(14), scrollPositionOf(13));  // 12=0.5 only
    ScrollTimeline::Cursor cursor;
    EXPECT_DOUBLE_EQ(read.scroll().at(5872 + 250, cursor).speedFactor, 2);  // 12=3=1 alone, halfway
    // Counts are bounded as every timing list's.
    std::string many;
    for (size_t i = 0; i <= MaxTimingEntries; ++i) many += "0=1=0=0,";
    int dropped = 0, overCap = 0;
    EXPECT_EQ(readSpeeds(many, dropped, overCap).size(), MaxTimingEntries);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(overCap, 1);
    // Absurd factors are held: positions and offsets stay finite numbers.
    const Read absurd(Steady + "#SCROLLS:0=1e300,4=-1e300;\n#SPEEDS:0=1e300=0=0;\n" + sscChart("Easy", "", EveryTwoBeats));
    const ScrollTimeline::Moment moment = absurd.scroll().at(5000, cursor = {});
    EXPECT_TRUE(std::isfinite(moment.beat) && std::isfinite(moment.speedFactor));
    const int far = std::abs(ScrollSpeed().frame(moment).offset(absurd.scroll().positionOf(0), 0));
    EXPECT_GT(far, 1000000000);
    EXPECT_LE(far, 1 << 30);
}

TEST(ScrollPositions, ADwiChartScrollsByItsTempoChangesAndFreezes) {
    // 120 BPM, 240 from beat 4 (sixteenth 16), a freeze of 250 ms at beat 6 (sixteenth 24).
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("scroll-dwi-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "song.dwi").string();
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("#BPM:120;\n#GAP:0;\n#CHANGEBPM:16=240;\n#FREEZE:24=250;\n#SINGLE:BASIC:1:4040404!04040404;\n", file);
    fclose(file);
    SongInfo song;
    song.clearCharts();
    ASSERT_TRUE(readDwi(song, path, false));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(song.chart(Basic).scroll);
    const ScrollTimeline& scroll = *song.chart(Basic).scroll;
    ScrollTimeline::Cursor cursor;
    // Through the freeze the song stands at beat 6; the taps are where their beats are.
    EXPECT_DOUBLE_EQ(scroll.at(-128 + 2500, cursor).beat, 6);
    EXPECT_DOUBLE_EQ(scroll.at(-128 + 2700, cursor).beat, 6);
    EXPECT_DOUBLE_EQ(scroll.at(-128 + 3000, cursor).beat, 7);
    for (const StepSongItem* item : song.chart(Basic).items) {
        EXPECT_EQ(scroll.at(item->time, cursor = {}).position, scroll.positionOf(item->beat)) << item->beat;
        if (item->kind == ItemHold) {
            EXPECT_EQ(static_cast<const StepSongHold*>(item)->endBeat, 4) << item->beat;
        }
    }
}

// The real step files beside the repository, when they are there.
const std::string RealSm = std::string(STEPLANE_SHARED_DIR) + "/realdata/sm";
const std::string RealDwi = std::string(STEPLANE_SHARED_DIR) + "/realdata/dwi";

// Every chart's taps stand at the pads at their own time, and without a
// backward factor positions never fall: not along the beats, not in time.
void checkRealChart(const Chart& chart, const std::string& what) {
    if (chart.items.empty()) return;
    ASSERT_TRUE(chart.scroll) << what;
    const ScrollTimeline& scroll = *chart.scroll;
    std::vector<const StepSongItem*> items(chart.items.begin(), chart.items.end());
    std::stable_sort(items.begin(), items.end(), [](const StepSongItem* a, const StepSongItem* b) { return a->beat < b->beat; });
    ScrollTimeline::Cursor cursor;
    const ScrollSpeed x1;
    int away = 0;
    for (const StepSongItem* item : items) {
        const ScrollTimeline::Moment now = scroll.at(item->time, cursor);
        // Steps within the readers' beat tolerance of a stop come before it; at most a few pixels at their factor.
        if (std::abs(x1.frame(now).offset(scroll.positionOf(item->beat), 0)) > 2) ++away;
    }
    EXPECT_EQ(away, 0) << what;
    if (!scroll.forwardOnly()) return;
    ScrollPosition last = INT64_MIN;
    for (const StepSongItem* item : items) {
        EXPECT_GE(scroll.positionOf(item->beat), last) << what << " beat " << item->beat;
        last = std::max(last, scroll.positionOf(item->beat));
    }
    const double end = items.back()->time + 2000;
    last = INT64_MIN;
    for (double t = items.front()->time - 2000; t < end; t += 4) {
        const ScrollPosition position = scroll.at(t, cursor).position;
        ASSERT_GE(position, last) << what << " at " << t << " ms";
        last = position;
    }
}

TEST(ScrollPositions, RealFilesReadAndKeepTheirArrowsInOrder) {
    if (!std::filesystem::exists(RealSm)) GTEST_SKIP() << "no shared step files here";
    int charts = 0, backward = 0;
    for (const std::string& root : {RealSm, RealDwi}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".sm" && extension != ".ssc" && extension != ".dwi") continue;
            SongInfo song;
            song.clearCharts();
            const std::string path = entry.path().string();
            ASSERT_TRUE(extension == ".dwi" ? readDwi(song, path, false) : readSimfile(song, path, false)) << path;
            for (int difficulty = Basic; difficulty <= SManiac; ++difficulty) {
                const Chart& chart = song.chart(difficulty);
                if (chart.items.empty()) continue;
                ++charts;
                backward += !chart.scroll->forwardOnly();
                checkRealChart(chart, entry.path().filename().string() + " " + std::to_string(difficulty));
            }
        }
    }
    EXPECT_GT(charts, 100);
    EXPECT_GT(backward, 0);  // the files with backward factors were read as such
}

}  // namespace
