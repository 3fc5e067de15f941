// The beat-to-time line of SM and SSC charts, looked up directly: one
// timeline read by several cursors, each in its own order.
#include "stepfiles/BeatTimeline.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// 120 BPM, 240 from beat 4; a stop at 2, a negative stop at 6, a warp from
// 5 to 5.5 and a fake range from 7 to 7.5.
ChartTiming mixedTiming() {
    ChartTiming timing;
    timing.tempos = {{0, 120}, {4, 240}};
    timing.stops = {{2, 1}, {6, -0.5}};
    timing.warps = {{5, 0.5}};
    timing.fakes = {{7, 0.5}};
    return timing;
}

struct Seen {
    double time, latest;
    bool warped, faked, passed;
    bool operator==(const Seen& o) const {
        return time == o.time && latest == o.latest && warped == o.warped && faked == o.faked && passed == o.passed;
    }
};

Seen look(const BeatTimeline& timeline, double beat, BeatTimeline::Cursor& cursor) {
    const BeatTimeline::Step step = timeline.stepAt(beat, cursor);
    return {step.time, step.latest, step.warped, step.faked, step.passed()};
}

TEST(BeatTimeline, EveryCursorSeesTheSameTimesInAnyOrder) {
    const BeatTimeline timeline(mixedTiming());
    std::vector<double> beats;
    for (double beat = 0; beat <= 9; beat += 0.25) beats.push_back(beat);
    // Each beat from a cursor of its own: what every lookup must give.
    std::vector<Seen> fresh;
    for (double beat : beats) {
        BeatTimeline::Cursor own;
        fresh.push_back(look(timeline, beat, own));
    }
    // The cursor of one chart read in beat order, then again from the start
    // (as a second chart of the same timing would), then back and forth.
    BeatTimeline::Cursor cursor;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < beats.size(); ++i) EXPECT_EQ(look(timeline, beats[i], cursor), fresh[i]) << beats[i];
    }
    for (size_t i : {30u, 3u, 33u, 21u, 22u, 0u, 29u, 27u}) EXPECT_EQ(look(timeline, beats[i], cursor), fresh[i]) << i;
    // What the lookups say: the stop's second from beat 2, 240 BPM from 4,
    // the warp in no time, half a second taken back at 6, the fake range.
    EXPECT_DOUBLE_EQ(fresh[8].time, -128 + 1000);         // beat 2, on the stop
    EXPECT_DOUBLE_EQ(fresh[16].time, -128 + 2000 + 1000);  // beat 4
    EXPECT_TRUE(fresh[21].warped);                         // 5.25
    EXPECT_DOUBLE_EQ(fresh[22].time, fresh[20].time);      // 5.5 comes when 5 does
    EXPECT_DOUBLE_EQ(fresh[24].time, 3247);                // 6, on the negative stop
    for (size_t i = 0; i <= 24; ++i) EXPECT_FALSE(fresh[i].passed) << beats[i];
    for (size_t i = 25; i < 32; ++i) EXPECT_TRUE(fresh[i].passed) << beats[i];
    EXPECT_DOUBLE_EQ(fresh[32].time, 3247);  // 8 comes back to it
    EXPECT_FALSE(fresh[32].passed);
    EXPECT_TRUE(fresh[28].faked);
}

TEST(BeatTimeline, AWarpInsideAnotherLeavesItWhole) {
    ChartTiming timing;
    timing.tempos = {{0, 120}};
    timing.warps = {{1, 3}, {2, 1}};
    const BeatTimeline timeline(timing);
    BeatTimeline::Cursor cursor;
    for (double beat : {1.0, 2.5, 3.5}) EXPECT_TRUE(timeline.stepAt(beat, cursor).warped) << beat;
    EXPECT_FALSE(timeline.stepAt(4, cursor).warped);
    EXPECT_DOUBLE_EQ(timeline.stepAt(4, cursor).time, 372);
}

}  // namespace
