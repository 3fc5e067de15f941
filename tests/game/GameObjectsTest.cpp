/*
 * Checks the pieces on the playfield, the keeping of life, combo and judgements, and the upright
 * digits one at a time, with no song and no frame loop. Each test first sets up the simulated
 * devices, then calls a piece's methods directly and reads its fields. Time passes only where a
 * test moves the simulated clock. Where a scene is needed it is made with new and closed with
 * end(), while bare pieces and keepers live on the stack and are joined by plain pointers.
 */
#include "game/Scorekeeper.h"
#include "pieces/SidewaysNumber.h"
#include "surfaces/KivSurface.h"
#include "framework/Scene.h"
#include "pieces/StepArrow.h"
#include "pieces/StepComment.h"
#include "pieces/StepHold.h"
#include "pieces/StepPad.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(StepPad, AlternatesBetweenItsTwoFramesAndMarksItsDirectionHeld) {
    SimulatedDevices machine;
    StepPad pad;
    for (int i = 0; i < 4; ++i) pad.addFrame(Frame{});
    EXPECT_EQ(pad.kind, KindPad);
    struct Case {
        int from, to;
    };
    // The frames work in pairs, 0 with 1 and 2 with 3, so a step from 3 goes back to 2 and not on
    // to 0.
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{3, 2}}) {
        pad.frameIndex = c.from;
        EXPECT_TRUE(pad.advanceFrame());
        EXPECT_EQ(pad.frameIndex, c.to);
    }
    uint8_t held = 0;
    pad.heldFlag = &held;
    CommandRecord any;
    // The number is arbitrary: the pad raises its flag without regard to which command it is
    // handed.
    any.command = 77;
    pad.handleInput(&any);
    EXPECT_EQ(held, 1);
}

TEST(StepArrow, FrameIsTheSharedStepShiftedByItsOffset) {
    SimulatedDevices machine;
    StepArrow arrow;
    for (int i = 0; i < 16; ++i) arrow.addFrame(Frame{nullptr, i, 0, 64, 64});
    arrow.frameOffset = 12;
    // 5 + 12 = 17 runs past the 16 frames and wraps round to 1.
    arrow.setFrame(5);
    EXPECT_EQ(arrow.frameIndex, 1);
    EXPECT_EQ(arrow.kind, KindArrow);
    EXPECT_EQ(arrow.missed, 0);
}

TEST(StepHold, StateChangesReachEveryPieceFromAnyPiece) {
    SimulatedDevices machine;
    StepHold head, body, end;
    for (StepHold* piece : {&head, &body, &end}) {
        for (int i = 0; i < 16; ++i) piece->addFrame(Frame{nullptr, i, 0, 64, 64});
        piece->setBaseFrame(8);
    }
    // Linking also points each piece back at the head, which is how a change made on the end or
    // the body can reach the others.
    head.setPieces({&body, &end});
    EXPECT_EQ(body.head, &head);
    // Set on the last piece, the state shows on all three: the base frame 8 moves on by 3 to 11.
    end.setHoldState(HoldBroken);
    for (StepHold* piece : {&head, &body, &end}) EXPECT_EQ(piece->frameIndex, 11);
    body.finishHold();
    for (StepHold* piece : {&head, &body, &end}) EXPECT_EQ(piece->finished, 1);
    EXPECT_EQ(head.shown, 1);
    EXPECT_EQ(head.kind, KindHoldPiece);
}

TEST(StepHold, TrimShowsTheRightmostPixelsOfTheBodyCell) {
    SimulatedDevices machine;
    StepHold piece;
    piece.addFrame(Frame{nullptr, 128, 64, 128, 64});
    piece.addFrame(Frame{nullptr, 0, 0, 128, 64});
    // The left edge moves right by what is cut off, 128 - 64 = 64, so x goes from 128 to 192 and
    // from 0 to 64 while the right edge stays put.
    piece.trimPiece(64);
    EXPECT_EQ(piece.frames[0].x, 192);
    EXPECT_EQ(piece.frames[0].width, 64);
    EXPECT_EQ(piece.frames[1].x, 64);
    // A full width adds 128 - 128 = 0 to the present x, so the second trim does not bring back the
    // first corner at 0.
    piece.trimPiece(128);  // trims the already trimmed cells again, from their new corner
    EXPECT_EQ(piece.frames[1].x, 64);
    EXPECT_EQ(piece.frames[1].width, 128);
}

TEST(StepComment, StaysVisibleUntilASecondAfterTheLastJudgement) {
    SimulatedDevices machine;
    auto* scene = new TestScene;
    auto* comment = new StepComment;
    for (int i = 0; i < 7; ++i) comment->addFrame(Frame{});
    scene->addObject(comment, 10);
    EXPECT_EQ(comment->shown, 0);
    comment->setFrame(2);
    EXPECT_EQ(comment->shown, 1);
    // The judgement at 600 ms starts the second afresh: the comment still shows at 1599 ms and
    // goes at 1600. Counted from the first judgement it would be gone at 1000.
    machine.now += 600;
    comment->setFrame(0);
    machine.now += 999;
    scene->render();
    EXPECT_EQ(comment->shown, 1);
    machine.now += 1;
    // The time is checked while rendering, so the clock has to move before this call for the
    // comment to hide.
    scene->render();
    EXPECT_EQ(comment->shown, 0);
    scene->end();
}

TEST(Scorekeeper, LifeArithmeticInSinglePrecision) {
    SimulatedDevices machine;
    struct Case {
        int barHeight;
        uint8_t judgement;
        int change;
    };
    // Changes depend on the bar's height and come out as whole pixels: a Boo costs 9 of 240 but 4
    // of 100, and a Marvelous that gains 1 on the tall bar gains nothing on the short one.
    const Case cases[] = {{240, Marvelous, 1}, {240, Perfect, 1}, {240, HoldOK, 1}, {240, Great, 0},
                          {240, Good, 0},      {240, Boo, -9},    {240, Missed, -19}, {240, HoldNG, -19},
                          {100, Marvelous, 0}, {100, Great, 0},   {100, Boo, -4},     {100, Missed, -8}};
    for (const Case& c : cases) {
        StepItem bar, cover;
        bar.height = c.barHeight;
        Scorekeeper keeper;
        keeper.bar = &bar;
        keeper.cover = &cover;
        // The reset takes half the bar's height as the starting life, so the bar must be attached
        // before it.
        keeper.reset();
        EXPECT_EQ(keeper.life(), c.barHeight / 2);
        keeper.record(c.judgement);
        EXPECT_EQ(keeper.life(), c.barHeight / 2 + c.change) << int(c.judgement) << " on " << c.barHeight;
        EXPECT_EQ(cover.y, -keeper.life());
    }
}

TEST(Scorekeeper, CountsComboAndClamping) {
    SimulatedDevices machine;
    StepItem bar;
    bar.height = 240;
    Scorekeeper keeper;
    keeper.bar = &bar;
    keeper.reset();
    // The combo runs 1, 2, 3, 4, then 0 at the Boo, then 1, 2. A kept hold piece and a Good both
    // carry it on.
    for (uint8_t j : {Marvelous, Perfect, HoldOK, Good, Boo, Great, Great}) keeper.record(j);
    JudgementSummary counts = keeper.log().summary();
    EXPECT_EQ(counts.marvelous, 1u);
    EXPECT_EQ(counts.perfect, 1u);
    EXPECT_EQ(counts.good, 1u);
    EXPECT_EQ(counts.boo, 1u);
    EXPECT_EQ(counts.great, 2u);
    EXPECT_EQ(counts.holdPiecesKept, 1u);
    EXPECT_EQ(counts.maxCombo, 4u);
    EXPECT_EQ(keeper.combo(), 2u);
    // Each entry holds the combo and the life after it, against the full bar.
    const std::vector<JudgementEntry>& entries = keeper.log().entries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(keeper.log().fullLife(), 240);
    EXPECT_EQ(entries[3].combo, 4u);
    EXPECT_EQ(entries[4].combo, 0u);
    EXPECT_EQ(entries[4].life, 120 + 1 + 1 + 1 + 0 - 9);
    // From 114 the bar is full after 126 of these and stays at 240, while the combo goes on from 2
    // to 202.
    for (int i = 0; i < 200; ++i) keeper.record(Marvelous);
    EXPECT_EQ(keeper.life(), 240);
    EXPECT_EQ(keeper.log().lifeShare(keeper.log().entries().back()), 1.0);
    EXPECT_EQ(keeper.log().summary().maxCombo, 202u);
    // At 19 a miss, 240 is used up by the thirteenth; the life then stays at 0 and does not go
    // negative.
    for (int i = 0; i < 20; ++i) keeper.record(Missed);
    EXPECT_EQ(keeper.life(), 0);
    // A miss on an empty bar returns false but is still logged, which makes 21.
    EXPECT_FALSE(keeper.record(Missed));
    counts = keeper.log().summary();
    EXPECT_EQ(counts.missed, 21u);
    EXPECT_EQ(counts.maxCombo, 202u);
    EXPECT_FALSE(counts.fullCombo());
    EXPECT_EQ(keeper.score(), 0);
}

TEST(Scorekeeper, FillScrollsTenPixelsPerTickAndStartsOver) {
    SimulatedDevices machine;
    StepItem a, b;
    a.height = b.height = 30;
    Scorekeeper keeper;
    keeper.fillA = &a;
    keeper.fillB = &b;
    std::vector<int> ys;
    for (int i = 0; i < 6; ++i) {
        keeper.scrollFill();
        ys.push_back(a.y);
        EXPECT_EQ(b.y, a.y + 30);
    }
    // The first copy moves up a full height, to -30, before it returns to 0. At that point the
    // second copy stands at 0, so the picture does not jump.
    EXPECT_EQ(ys, (std::vector<int>{-10, -20, -30, 0, -10, -20}));
}

TEST(Scorekeeper, FillCoversTheWholeBarAtEveryTick) {
    // Two copies of a 240-pixel fill under a 240-pixel bar, and a fill
    // whose height is no multiple of the 10-pixel step.
    for (int height : {240, 245}) {
        StepItem a, b;
        a.height = b.height = height;
        Scorekeeper keeper;
        keeper.fillA = &a;
        keeper.fillB = &b;
        for (int tick = 0; tick < 100; ++tick) {
            keeper.scrollFill();
            EXPECT_LE(a.y, 0) << "height " << height << ", tick " << tick;
            // The second copy ends at a.y + 2 * height, so the first may rise to -240 at height
            // 240 and to -250 at height 245 before the bar's foot is bared.
            EXPECT_GE(b.y + height, 240) << "height " << height << ", tick " << tick;
        }
    }
}

TEST(SidewaysNumber, ShowsItsDigitsReadingUpTheScreenAndHidesThem) {
    SimulatedDevices machine;
    // A scene deletes its objects as it ends (and itself).
    auto* owner = new Scene;
    Scene& scene = *owner;
    KivSurface sheet;
    ASSERT_TRUE(sheet.createFilled(56, 320, 0, 0, 0));
    SidewaysNumber number;
    number.place(scene, &sheet, 5, 282, 120, 1);
    ASSERT_EQ(scene.objectCount(), 5u);
    // The shown digits from the bottom of the screen up, as (y, frame).
    auto shown = [&] {
        std::vector<std::pair<int, int>> digits;
        for (auto& entry : scene.objects) {
            const SceneObject* digit = entry.first;
            if (!digit->shown) continue;
            EXPECT_EQ(digit->x, 282);
            digits.push_back({digit->y, digit->frameIndex});
        }
        // Sorting by falling y puts the lowest digit, the first one read, in front whatever the
        // order of the scene's objects.
        std::sort(digits.rbegin(), digits.rend());
        return digits;
    };
    number.show(137, true);
    // 1, 3, 7 reading up the screen, centred on y = 120.
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{124, 1}, {116, 3}, {108, 7}}));
    // Hiding also clears the digits left over from 137, not just the one that 3 would use.
    number.show(3, false);
    EXPECT_TRUE(shown().empty());
    // Five digits use every object placed, and the zero inside the number is drawn too.
    number.show(40312, true);
    EXPECT_EQ(shown().size(), 5u);
    // Each digit's frames are the ten digits' cells of the turned font.
    int x, y;
    sidewaysGlyph('7', x, y);
    EXPECT_EQ(scene.objects[0].first->frames[7].x, x);
    EXPECT_EQ(scene.objects[0].first->frames[7].y, y);
    owner->end();
}

}  // namespace
