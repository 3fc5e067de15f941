// Judging the player's presses against this frame's candidate arrows and
// hold pieces.
#include "StepGame.h"

#include "Truncate.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>

void StepGame::judgeArrows() {
    int worst = 0;
    int worstSigned = 0;  // the worst error with its side: positive is late
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        StepArrow* arrow = candidateArrows[d];
        if (!arrow) continue;
        // Every direction of a jump must be held in the same frame.
        if (!held[d]) return;
        const int signedError = pressTime[d] - truncateToInt(arrow->time);
        const int error = std::abs(signedError);
        if (error > worst) {
            worst = error;
            worstSigned = signedError;
        }
    }
    const uint8_t judgement = judgementForError(worst);
    if (judgement == 0) return;
    static const char* const Lines[] = {"", "Marvelous!\n", "Perfect!\n", "Great!\n", "Good!\n", "Boo!\n"};
    log(Lines[judgement]);
    scorekeeper.record(judgement);
    // One judgement of a jump is one unit of the score; arrows of different
    // moments judged in one frame are a unit each.
    double times[4];
    uint32_t groups = 0;
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        if (!candidateArrows[d]) continue;
        const double t = candidateArrows[d]->time;
        if (std::find(times, times + groups, t) == times + groups) times[groups++] = t;
    }
    scorekeeper.scoreTaps(judgement, groups);
    scorekeeper.recordTiming(worstSigned);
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
