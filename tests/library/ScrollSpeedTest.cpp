// The scroll speed option: its choices in order, its settings text, the
// settings of old, and the frames it makes.
#include "library/ScrollSpeed.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(ScrollSpeed, StepsThroughEveryChoiceInOrderAndRoundAgain) {
    // x0.5 to x8 in quarters, then C100 to C1000 in tens: 31 and 91 choices.
    std::vector<std::string> seen;
    ScrollSpeed speed = ScrollSpeed::followingTempo(ScrollSpeed::LowestQuarters);
    for (int i = 0; i < ScrollSpeed::Count; ++i) {
        seen.push_back(speed.text());
        speed = speed.stepped(1);
    }
    EXPECT_EQ(speed, ScrollSpeed::followingTempo(2));  // after C1000, x0.5 again
    ASSERT_EQ(seen.size(), 122u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 122u);
    EXPECT_EQ(seen[0], "x0.5");
    EXPECT_EQ(seen[1], "x0.75");
    EXPECT_EQ(seen[2], "x1");
    EXPECT_EQ(seen[3], "x1.25");
    EXPECT_EQ(seen[30], "x8");
    EXPECT_EQ(seen[31], "C100");
    EXPECT_EQ(seen[32], "C110");
    EXPECT_EQ(seen[121], "C1000");
    // Back the other way, and many steps at once (a held button).
    EXPECT_EQ(ScrollSpeed().stepped(-1).text(), "x0.75");
    EXPECT_EQ(ScrollSpeed().stepped(-3).text(), "C1000");
    EXPECT_EQ(ScrollSpeed().stepped(10).text(), "x3.5");
    EXPECT_EQ(ScrollSpeed().stepped(ScrollSpeed::Count * 3 + 1), ScrollSpeed().stepped(1));
    EXPECT_EQ(ScrollSpeed().stepped(-ScrollSpeed::Count * 5 - 2), ScrollSpeed().stepped(-2));
    // Made from values off the choices: held within them.
    EXPECT_EQ(ScrollSpeed::followingTempo(99).text(), "x8");
    EXPECT_EQ(ScrollSpeed::constant(455).text(), "C450");
    EXPECT_EQ(ScrollSpeed::constant(5).text(), "C100");
}

TEST(ScrollSpeed, ReadsWhatItWritesAndTheSettingsOfOld) {
    for (int i = 0; i < ScrollSpeed::Count; ++i) {
        const ScrollSpeed speed = ScrollSpeed().stepped(i);
        ScrollSpeed read = ScrollSpeed::constant(999);
        ASSERT_TRUE(ScrollSpeed::parse(speed.text(), read)) << speed.text();
        EXPECT_EQ(read, speed);
    }
    struct Case {
        const char* text;
        const char* read;  // nullptr: not a speed, x1 in its place
    };
    const Case cases[] = {
        // The settings file of old wrote the multiple alone.
        {"1", "x1"}, {"1.5", "x1.5"}, {"2", "x2"}, {"3", "x3"},
        {"x1.5", "x1.5"}, {"X1.50", "x1.5"}, {" x0.75\r", "x0.75"}, {"x8", "x8"}, {"2.25", "x2.25"},
        {"C450", "C450"}, {"c100", "C100"}, {"C1000", "C1000"},
        {"", nullptr}, {"x", nullptr}, {"C", nullptr}, {"x1.3", nullptr}, {"x0.25", nullptr}, {"x8.25", nullptr},
        {"x1.2500001", nullptr}, {"x1.250000", "x1.25"}, {"C455", nullptr}, {"C90", nullptr}, {"C1010", nullptr},
        {"C450.0", nullptr}, {"x-1", nullptr}, {"+2", nullptr}, {"x1.5x", nullptr}, {"1e0", nullptr},
        {"x1..5", nullptr}, {"99999999999999999999", nullptr}, {"fast", nullptr}, {"x 1", nullptr},
    };
    for (const Case& c : cases) {
        ScrollSpeed speed = ScrollSpeed::constant(990);
        EXPECT_EQ(ScrollSpeed::parse(c.text, speed), c.read != nullptr) << c.text;
        EXPECT_EQ(speed.text(), c.read ? c.read : "C990") << c.text;
        EXPECT_EQ(ScrollSpeed::parsedOr1(c.text).text(), c.read ? c.read : "x1") << c.text;
    }
}

TEST(ScrollSpeed, MakesTheFrameOfItsKind) {
    ScrollTimeline::Moment now{2, scrollPositionOf(2), 1.5};
    const ScrollPosition fourBeats = scrollPositionOf(6);
    // x1.25 at a speed factor of 1.5: 64 * 1.25 * 1.5 = 120 pixels a beat.
    EXPECT_EQ(ScrollSpeed::followingTempo(5).frame(now).offset(fourBeats, 12345), 480);
    EXPECT_FALSE(ScrollSpeed::followingTempo(5).frame(now).isConstant());
    // C450 ignores the positions and the factor: 450 pixels a second.
    EXPECT_EQ(ScrollSpeed::constant(450).frame(now).offset(fourBeats, 1000), 450);
    EXPECT_EQ(ScrollSpeed::constant(450).frame(now).offset(fourBeats, -333), -149);
    EXPECT_TRUE(ScrollSpeed::constant(450).frame(now).isConstant());
    EXPECT_EQ(ScrollSpeed::constant(1000).frame(now).reversed().offset(0, 2000000000), -(1 << 28));  // held at 74 hours ahead
}

}  // namespace
