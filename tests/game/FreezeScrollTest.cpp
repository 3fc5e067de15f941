// Through a freeze the arrows that follow the tempo stand still, at a
// constant speed they keep their speed: either way each arrow reaches the
// pads when its step is due.
#include "GameHarness.h"

namespace {

TEST_F(GameTest, ArrowsStandThroughAFreezeOrKeepAConstantSpeedAndReachThePadsWhenDue) {
    // 150 BPM (400 ms a beat, 0.16 px/ms at x1), origin 72 ms, eighths 200
    // ms apart; a freeze of 1000 ms at beat 1. The last step, at beat 1.5, is due at 1672.
    const auto beatAt = [](double ms) { return ms < 472 ? (ms - 72) / 400 : ms < 1472 ? 1 : 1 + (ms - 1472) / 400; };
    for (const ScrollSpeed speed : {ScrollSpeed(), ScrollSpeed::constant(160)}) {
        SCOPED_TRACE(speed.text());
        session.options.speed = speed;
        loadTestSong(session, "#BPM:150;\n#GAP:200;\n#FREEZE:4=1000;\n#SINGLE:BASIC:1:2224;\n", 10000);
        start();
        StepArrow* last = nullptr;
        int padX = INT32_MIN;  // where the pads stand, right of the life bar
        for (auto& entry : game->objects) {
            auto* arrow = dynamic_cast<StepArrow*>(entry.first);
            if (arrow && arrow->direction == DirectionLeft) last = arrow;
            auto* item = dynamic_cast<StepItem*>(entry.first);
            if (item && item->kind == KindPad) padX = item->x;
        }
        EXPECT_EQ(padX, 24);
        ASSERT_NE(last, nullptr);
        EXPECT_DOUBLE_EQ(last->time, 72 + 600 + 1000);
        std::vector<int> xs;
        for (int frame = 0; frame < 104; ++frame) {  // song time 16 to 1664, freeze included
            machine.now += 16;
            capturedOutput([&] { game->update(); });
            xs.push_back(last->x - padX);
            const double ms = game->elapsed();
            const int expected = speed.isConstant() ? static_cast<int>((last->time - ms) * 0.16)
                                                    : static_cast<int>((1.5 - beatAt(ms)) * 64);
            EXPECT_NEAR(xs.back(), expected, 1) << ms;
        }
        for (size_t i = 1; i < xs.size(); ++i) {
            const int moved = xs[i - 1] - xs[i];
            const double ms = 16.0 * static_cast<double>(i + 1);
            if (speed.isConstant() || ms < 472 || ms >= 1488) {
                // 2.56 pixels a frame, never standing still.
                EXPECT_GE(moved, 2) << ms;
                EXPECT_LE(moved, 3) << ms;
            } else if (ms >= 488 && ms <= 1472) {
                EXPECT_EQ(xs[i], 32) << ms;  // half a beat from the pads through the freeze
            }
        }
        machine.now = game->songStartTicks() + 1672;
        capturedOutput([&] { game->update(); });
        EXPECT_EQ(last->x, padX);
        game->end();
        game = nullptr;
    }
}

}  // namespace
