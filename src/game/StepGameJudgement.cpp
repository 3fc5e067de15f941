// Judging the player's presses against the arrows near them, and this
// frame's candidate hold pieces against the panels held.
#include "StepGame.h"

#include "pieces/Truncate.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

void StepGame::judgePresses() {
    for (const PanelInput::Press& press : panels.presses()) {
        StepArrow* arrow = arrowForPress(press.direction, press.at);
        if (!arrow) continue;  // no step near enough: the press judges nothing
        arrow->pressed = 1;
        arrow->pressedAt = press.at;
        judgeStep(arrow);
    }
}

StepArrow* StepGame::arrowForPress(int direction, int32_t at) {
    StepArrow* earliest = nullptr;
    for (uint16_t i = 0; i < objectCount(); ++i) {
        StepItem* item = objectAt(i)->asItem();
        if (!item || item->kind != KindArrow) continue;
        auto* arrow = static_cast<StepArrow*>(item);
        if (arrow->direction != direction || arrow->pressed || arrow->missed) continue;
        if (std::abs(static_cast<int64_t>(at) - arrow->wholeTime) > BooWindow) continue;
        // Whole milliseconds first: on the handheld every double comparison is a library call.
        if (!earliest || arrow->wholeTime < earliest->wholeTime ||
            (arrow->wholeTime == earliest->wholeTime && arrow->time < earliest->time)) {
            earliest = arrow;
        }
    }
    return earliest;
}

void StepGame::judge(uint8_t judgement, int32_t stepMs, int32_t pressMs, bool endsHold) {
    const size_t before = scorekeeper.log().entries().size();
    scorekeeper.record(judgement, stepMs, pressMs, endsHold);
    if (scorekeeper.log().entries().size() == before) return;  // no judgement: nothing logged
    // The console's line of the judgement, from its entry in the log.
    const JudgementEntry& entry = scorekeeper.log().entries().back();
    static const char* const Lines[] = {"", "Marvelous!\n", "Perfect!\n", "Great!\n", "Good!\n", "Boo!\n", "Missed\n"};
    if (entry.kind >= Marvelous && entry.kind <= Missed) log(Lines[entry.kind]);
    if (entry.kind == MineHit) log("Mine\n");
}

void StepGame::judgeStep(const StepArrow* arrow) {
    std::vector<StepArrow*> step;
    for (uint16_t i = 0; i < objectCount(); ++i) {
        StepItem* item = objectAt(i)->asItem();
        if (!item || item->kind != KindArrow) continue;
        auto* each = static_cast<StepArrow*>(item);
        if (each->wholeTime != arrow->wholeTime || each->time != arrow->time) continue;
        // Every arrow of a jump needs its own press; a missed one leaves
        // the others to be missed as well.
        if (!each->pressed || each->missed) return;
        step.push_back(each);
    }
    int worst = 0;
    int worstSigned = 0;  // the worst error with its side: positive is late
    for (const StepArrow* each : step) {
        const int signedError = each->pressedAt - each->wholeTime;
        if (std::abs(signedError) > worst) {
            worst = std::abs(signedError);
            worstSigned = signedError;
        }
    }
    // One judgement of a jump, by its worst press, is one unit of the score.
    judge(judgementForError(worst), arrow->wholeTime, arrow->wholeTime + worstSigned);
    for (StepArrow* each : step) removeObject(each);
}

void StepGame::judgeHolds() {
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        StepHold* piece = candidateHolds[d];
        if (!piece) continue;
        if (held[d]) {
            piece->setHoldState(HoldHeld);
            continue;
        }
        judge(HoldNG, truncateToInt(piece->endMark.ms()));
        piece->finishHold();
        piece->setHoldState(HoldBroken);
        return;
    }
}
