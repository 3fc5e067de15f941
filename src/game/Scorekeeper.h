// Life, combo and the counts of each judgement, and the life bar's objects.
#pragma once

#include "Judgement.h"

#include <cstdint>
#include <string>

class StepItem;
class StepComment;

// The timing of the judged taps: how late (positive) or early (negative)
// the presses came on average, and how far they spread around that.
struct TimingSummary {
    uint32_t steps = 0;
    int32_t meanMs = 0;    // rounded to the nearest millisecond
    int32_t spreadMs = 0;  // standard deviation, rounded
};

// "timing: 23 ms late on average, spread 11 ms, over 180 steps\n"
std::string timingLine(const TimingSummary& timing);

class Scorekeeper {
public:
    // Life at half the bar; counts, combo and score at 0.
    void reset();
    // Applies one judgement; true while life is left.
    bool record(uint8_t judgement);
    bool isAlive() const { return life > 0; }
    // One tick of the fill texture's scrolling.
    void scrollFill();
    // The longest combo, the one still running included.
    uint16_t longestCombo() const { return combo > maxCombo ? combo : maxCombo; }
    // One judged tap's press time minus its step's time, in milliseconds.
    void recordTiming(int32_t errorMs);
    TimingSummary timing() const;

    int32_t life = 0;  // pixels of the bar's height
    StepItem* bar = nullptr;    // not owned: the scene's object list owns the bar parts
    StepItem* fillA = nullptr;
    StepItem* fillB = nullptr;
    StepItem* cover = nullptr;
    uint16_t marvelousCount = 0;
    uint16_t perfectCount = 0;
    uint16_t greatCount = 0;
    uint16_t goodCount = 0;
    uint16_t booCount = 0;
    uint16_t missedCount = 0;
    uint16_t maxCombo = 0;
    int32_t score = 0;
    uint16_t combo = 0;
    StepComment* comment = nullptr;  // not owned: the judgement text of the scene
    uint32_t timedSteps = 0;
    int64_t timingSum = 0;       // of the signed errors, ms
    uint64_t timingSquares = 0;  // of the errors squared, ms²

private:
    int32_t fullLife() const;
};
