// Through a freeze the arrows keep their speed: the steps after it simply
// lie later, and each arrow reaches the pads when its step is due.
#include "GameHarness.h"

namespace {

TEST_F(GameTest, ArrowsKeepTheirSpeedThroughAFreezeAndReachThePadsWhenDue) {
    // 150 BPM: 0.16 px/ms, origin 72 ms, eighths 200 ms apart; 1000 ms at beat 1.
    loadTestSong(session, "#BPM:150;\n#GAP:200;\n#FREEZE:4=1000;\n#SINGLE:BASIC:1:2224;\n", 10000);
    start();
    const double pixelsPerMs = 64.0 / 400;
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
        xs.push_back(last->x);
        EXPECT_EQ(last->x, static_cast<int>((last->time - game->elapsed()) * pixelsPerMs) + padX);
    }
    // 2.56 pixels a frame, never standing still.
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i - 1] - xs[i], 2) << i;
        EXPECT_LE(xs[i - 1] - xs[i], 3) << i;
    }
    machine.now = game->songStartTicks() + 1672;
    capturedOutput([&] { game->update(); });
    EXPECT_EQ(last->x, padX);
    game->end();
}

}  // namespace
