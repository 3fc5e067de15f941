// The whole-number forms of song times against the double arithmetic they
// stand in for: every answer must be the same, for any time and any clock.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/SongMark.h"
#include "game/Truncate.h"

namespace {

// Takes both answers for one pair, the mark's and the plain double expression's, and expects them
// equal; the trace names the pair, since the callers loop over many.
void expectSameAnswers(double ms, int32_t now) {
    const SongMark mark(ms);
    SCOPED_TRACE(testing::Message() << "time " << ms << " clock " << now);
    EXPECT_EQ(mark.notAfter(now), ms <= now);
    // Checked apart from notAfter because a NaN time makes both comparisons false, so neither is
    // the other's negation.
    EXPECT_EQ(mark.after(now), ms > now);
    EXPECT_EQ(mark.before(now), ms < now);
    // The clock is widened before 180 is taken off: INT_MIN - 180 would overflow an int32_t.
    EXPECT_EQ(mark.after(static_cast<int64_t>(now) - 180), ms > now - 180.0);
    // The double difference may round: 1e-300 less a clock of 1 gives exactly -1, and distanceFrom
    // has to agree with that.
    EXPECT_EQ(mark.distanceFrom(now), truncateToInt(ms - now));
}

TEST(SongMark, AnswersAsTheDoubleArithmeticAtTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    const double times[] = {0,
                            -0.0,
                            1,
                            -1,
                            0.5,
                            -0.5,
                            1072,
                            461.53846153846155,
                            -461.53846153846155,
                            1e-300,
                            -1e-300,
                            1000.0000000000001,
                            999.9999999999999,
                            0x1p-20,
                            1 - 0x1p-20,
                            0x1p-21,
                            2147483647,
                            2147483647.5,
                            2147483648.0,
                            -2147483648.0,
                            -2147483648.5,
                            4294967296.0,
                            1e15,
                            -1e15,
                            1e300,
                            -1e300,
                            inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN()};
    // 461 and 462 lie either side of the time 461.538..., and INT_MIN + 180 less 180 lands exactly
    // on INT_MIN.
    const int32_t clocks[] = {0,    1,   -1,      1000,    1072,          461,     462,
                              -462, 180, INT_MAX, INT_MIN, INT_MIN + 180, 1 << 30, -(1 << 30)};
    for (double ms : times) {
        for (int32_t now : clocks) expectSameAnswers(ms, now);
    }
}

TEST(SongMark, AnswersAsTheDoubleArithmeticForChartTimes) {
    // Times as charts make them: beats of odd tempos, freezes and gaps.
    std::mt19937 random(16);
    // At 20 BPM a beat lasts 3000 ms, so times stay between -22112 and 6001888 ms and the int32_t
    // casts below cannot overflow.
    std::uniform_real_distribution<double> bpm(20, 900), beat(-8, 2000);
    std::uniform_int_distribution<int32_t> clock(-5000, 600000);
    for (int i = 0; i < 20000; ++i) {
        const double ms = 1888 + beat(random) * (60000 / bpm(random));
        const int32_t now = clock(random);
        expectSameAnswers(ms, now);
        // A random clock seldom falls within a millisecond of the time, so the whole numbers on
        // either side are tried too.
        expectSameAnswers(ms, static_cast<int32_t>(std::floor(ms)));
        expectSameAnswers(ms, static_cast<int32_t>(std::ceil(ms)));
    }
}

}  // namespace
