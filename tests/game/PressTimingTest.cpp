// Presses made at exact times between frames, on a desktop's kernel and on
// one that sleeps in 10 ms ticks (the console's): each is judged by the
// moment its input arrived, early presses as late ones, at a steady frame
// rate.
#include "GameHarness.h"

#include <string>
#include <vector>

namespace {

class PressTimingTest : public GameTest, public testing::WithParamInterface<uint32_t> {
protected:
    PressTimingTest() { machine.kernelTickMs = GetParam(); }
    // A press at song time songMs (whole ms) held for lengthMs.
    void tap(int direction, int32_t songMs, uint32_t lengthMs) {
        const uint32_t at = game->songStartTicks() + static_cast<uint32_t>(songMs);
        machine.buttonAt(at, true, gameButton(direction));
        machine.buttonAt(at + lengthMs, false, gameButton(direction));
    }
};

// Every judged tap's error (press minus step, ms), in the log's order.
std::vector<int32_t> errorsOf(const GameOutcome& o) {
    std::vector<int32_t> errors;
    for (const JudgementEntry& entry : o.result.log.entries()) {
        if (entry.pressed()) errors.push_back(entry.errorMs);
    }
    return errors;
}

// The tap judgements of the log, in the order judged.
std::vector<std::string> judgementsOf(const GameOutcome& o) {
    static const char* const Names[] = {"", "Marvelous!", "Perfect!", "Great!", "Good!", "Boo!", "Missed"};
    std::vector<std::string> found;
    for (const JudgementEntry& entry : o.result.log.entries()) {
        if (entry.kind >= Marvelous && entry.kind <= Missed) found.push_back(Names[entry.kind]);
    }
    return found;
}

// 150 BPM with the first step 2000 ms in: step k of a chart of eighths is
// due at 2000 + 200 k.
std::string eighthsAt150(const std::string& steps) { return "#BPM:150;\n#GAP:2128;\n#SINGLE:BASIC:1:" + steps + ";\n"; }

TEST_P(PressTimingTest, EveryJudgedErrorIsTheTrueOneWithinTwoMilliseconds) {
    // A tap every 400 ms round the four lanes, pressed up to 170 ms early or
    // late for 30 ms: the early ones are let go before their step is due.
    std::string steps;
    const char lanes[] = "4286";
    const int count = 60;
    for (int k = 0; k < count; ++k) steps += std::string(1, lanes[k % 4]) + "0";
    loadTestSong(session, eighthsAt150(steps), 2000 + 400 * count + 1000);
    start();
    const int directions[] = {DirectionLeft, DirectionDown, DirectionUp, DirectionRight};
    std::vector<int32_t> truth;
    for (int k = 0; k < count; ++k) {
        truth.push_back((k * 37) % 341 - 170);
        tap(directions[k % 4], 2000 + 400 * k + truth.back(), 30);
    }
    watchFrames();
    const GameOutcome o = play();
    const std::vector<int32_t> errors = errorsOf(o);
    ASSERT_TRUE(o.results);
    EXPECT_EQ(o.counts().missed, 0);
    ASSERT_EQ(errors.size(), truth.size());
    for (int k = 0; k < count; ++k) {
        EXPECT_GE(errors[k] - truth[k], 0) << "step " << k;
        EXPECT_LE(errors[k] - truth[k], 2) << "step " << k;
    }
}

TEST_P(PressTimingTest, ThreeHundredPressesOnTimeAreThreeHundredMarvelousAtASteadyFrameRate) {
    std::string steps;
    for (int k = 0; k < 75; ++k) steps += "4286";
    loadTestSong(session, eighthsAt150(steps), 2000 + 200 * 300 + 1000);
    start();
    const int directions[] = {DirectionLeft, DirectionDown, DirectionUp, DirectionRight};
    for (int k = 0; k < 300; ++k) tap(directions[k % 4], 2000 + 200 * k, 50);
    watchFrames();
    const GameOutcome o = play();
    const std::vector<int32_t> errors = errorsOf(o);
    ASSERT_TRUE(o.results);
    EXPECT_EQ(o.counts().marvelous, 300);
    ASSERT_EQ(errors.size(), 300u);
    EXPECT_LE(*std::max_element(errors.begin(), errors.end()), 2);
    EXPECT_GE(*std::min_element(errors.begin(), errors.end()), 0);
    if (GetParam() == 1) {
        EXPECT_NEAR(meanFrameInterval(), 15, 1);
    } else {
        EXPECT_LE(meanFrameInterval(), 17);
    }
}

TEST_P(PressTimingTest, EarlyAndLateTapsOfEqualLengthAreJudgedAlike) {
    // A left tap every 960 ms (125 BPM, from 2000 ms), each tapped for 30 ms
    // at its offset: an early tap is over before its step is due.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {-40, "Perfect!"}, {40, "Perfect!"}, {-60, "Great!"}, {60, "Great!"}, {-21, "Marvelous!"}, {21, "Marvelous!"}, {-22, "Perfect!"},
        {22, "Perfect!"}, {-134, "Good!"}, {134, "Good!"}, {-179, "Boo!"}, {179, "Boo!"},
        // Too far either way: the press judges nothing, and the step is missed.
        {-180, "Missed"}, {180, "Missed"},
    };
    std::string steps;
    for (size_t k = 0; k < cases.size(); ++k) steps += "4000";
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:" + steps + ";\n", 2000 + 960 * static_cast<int>(cases.size()) + 1000);
    start();
    std::vector<std::string> expected;
    for (size_t k = 0; k < cases.size(); ++k) {
        tap(DirectionLeft, 2000 + 960 * static_cast<int32_t>(k) + cases[k].first, 30);
        expected.push_back(cases[k].second);
    }
    const GameOutcome o = play();
    ASSERT_TRUE(o.results);
    EXPECT_EQ(judgementsOf(o), expected);
}

TEST_P(PressTimingTest, AJumpTakesAnEarlyOrLatePressOnEachLaneAndIsJudgedOnceByTheWorst) {
    // Left-and-right jumps every 960 ms from 2000 ms.
    struct Case {
        int32_t left, right;  // offsets of the two taps; INT32_MIN: not pressed
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {-60, -30, {"Great!"}},
        {-10, 25, {"Perfect!"}},
        {100, -100, {"Good!"}},
        {0, INT32_MIN, {"Missed", "Missed"}},
    };
    std::string steps;
    for (size_t k = 0; k < cases.size(); ++k) steps += "B000";
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:" + steps + ";\n", 2000 + 960 * static_cast<int>(cases.size()) + 1000);
    start();
    std::vector<std::string> expected;
    for (size_t k = 0; k < cases.size(); ++k) {
        const int32_t due = 2000 + 960 * static_cast<int32_t>(k);
        if (cases[k].left != INT32_MIN) tap(DirectionLeft, due + cases[k].left, 20);
        if (cases[k].right != INT32_MIN) tap(DirectionRight, due + cases[k].right, 20);
        expected.insert(expected.end(), cases[k].lines.begin(), cases[k].lines.end());
    }
    const GameOutcome o = play();
    ASSERT_TRUE(o.results);
    EXPECT_EQ(judgementsOf(o), expected);
    EXPECT_EQ(o.counts().great + o.counts().perfect + o.counts().good, 3);  // a jump counts once
}

INSTANTIATE_TEST_SUITE_P(Kernels, PressTimingTest, testing::Values(1u, 10u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 1 ? std::string("Desktop") : "TenMsTicks";
                         });

}  // namespace
