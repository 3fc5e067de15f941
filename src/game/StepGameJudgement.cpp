// Judging the player's presses against this frame's candidate arrows and
// hold pieces.
#include "StepGame.h"

#include "Truncate.h"
#include "platform/Platform.h"

#include <cstdlib>

void StepGame::judgeArrows() {
    int worst = 0;
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        StepArrow* arrow = candidateArrows[d];
        if (!arrow) continue;
        // Every direction of a jump must be held in the same frame.
        if (!held[d]) return;
        const int error = std::abs(truncateToInt(arrow->time) - pressTime[d]);
        if (error > worst) worst = error;
    }
    const uint8_t judgement = judgementForError(worst);
    if (judgement == 0) return;
    static const char* const Lines[] = {"", "Marvelous!\n", "Perfect!\n", "Great!\n", "Good!\n", "Boo!\n"};
    log(Lines[judgement]);
    scorekeeper.record(judgement);
    removeJudged();
}

void StepGame::judgeHolds() {
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        StepHold* piece = candidateHolds[d];
        if (!piece) continue;
        if (held[d]) {
            piece->setHoldState(HoldHeld);
            continue;
        }
        scorekeeper.record(HoldNG);
        piece->finishHold();
        piece->setHoldState(HoldBroken);
        return;
    }
}

void StepGame::removeJudged() {
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        if (candidateArrows[d]) removeObject(candidateArrows[d]);
        candidateArrows[d] = nullptr;
    }
}
