// How one round of play ended: what the game hands to the results screen.
#pragma once

#include "library/Scores.h"

#include <cstdint>
#include <string>

struct RoundResult {
    bool won = false;  // the song played to its end (always so under no fail)
    uint32_t marvelous = 0, perfect = 0, great = 0, good = 0, boo = 0, missed = 0;
    uint32_t maxCombo = 0;
    uint32_t holdsKept = 0, holdsLetGo = 0, holds = 0;  // holds and rolls: kept, let go, in the chart
    uint32_t minesHit = 0;
    uint32_t mines = 0;  // the chart's mines
    int32_t score = 0;  // 0 to 1 000 000
    Grade grade = Grade::E;
    bool fullCombo = false;
    bool noFail = false;     // played under no fail: never cleared
    bool newRecord = false;  // the chart's best score rose
    std::string saveProblem;  // why the scores could not be saved; empty when they were
    int32_t timingMeanMs = 0;  // mean timing error of the judged taps, positive late
    uint32_t timedSteps = 0;   // how many taps that mean is over
};
