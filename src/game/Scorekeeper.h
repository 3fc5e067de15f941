// Life, combo, the counts of each judgement and the score, and the life
// bar's objects.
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
    // Life at half the bar; counts, combo and score at 0; no units.
    void reset();
    // The chart's judged units: tap groups (the taps of one moment, judged
    // together) and holds. The score's 1 000 000 points are shared among them.
    void setUnits(uint32_t tapGroups, uint32_t holds);
    // Scores groups tap groups judged together with one tap judgement.
    void scoreTaps(uint8_t judgement, uint32_t groups);
    // Scores one hold kept to its end.
    void scoreHold();
    // No step broke the combo: no Boo, no Missed, no hold let go.
    bool fullCombo() const { return booCount == 0 && missedCount == 0 && holdsLetGo == 0; }
    // Nothing worse than Perfect was judged and no hold was let go.
    bool perfectOrBetterOnly() const {
        return greatCount == 0 && goodCount == 0 && fullCombo();
    }
    // Applies one judgement; true while life is left.
    bool record(uint8_t judgement);
    bool isAlive() const { return life > 0; }
    // One tick of the fill texture's scrolling.
    void scrollFill();
    // The longest combo, the one still running included.
    uint32_t longestCombo() const { return combo > maxCombo ? combo : maxCombo; }
    // One judged tap's press time minus its step's time, in milliseconds.
    void recordTiming(int32_t errorMs);
    TimingSummary timing() const;

    int32_t life = 0;  // pixels of the bar's height
    StepItem* bar = nullptr;    // not owned: the scene's object list owns the bar parts
    StepItem* fillA = nullptr;
    StepItem* fillB = nullptr;
    StepItem* cover = nullptr;
    uint32_t marvelousCount = 0;
    uint32_t perfectCount = 0;
    uint32_t greatCount = 0;
    uint32_t goodCount = 0;
    uint32_t booCount = 0;
    uint32_t missedCount = 0;
    uint32_t minesHit = 0;
    uint32_t maxCombo = 0;
    int32_t score = 0;  // 0 to 1 000 000, rounded down, kept after every unit
    uint32_t combo = 0;
    uint32_t holdsLetGo = 0;
    uint32_t holdsKept = 0;  // holds and rolls kept to their end
    uint32_t holds = 0;      // the chart's holds and rolls
    uint32_t units = 0;         // tap groups and holds of the chart
    uint32_t unitsScored = 0;   // that earned a judgement with points, at most units
    uint64_t earnedTenths = 0;  // tenths of a unit's share: Marvelous 10, Perfect 9, ...
    StepComment* comment = nullptr;  // not owned: the judgement text of the scene
    uint32_t timedSteps = 0;
    int64_t timingSum = 0;       // of the signed errors, ms
    uint64_t timingSquares = 0;  // of the errors squared, ms²

private:
    int32_t fullLife() const;
    void earn(uint32_t tenths, uint32_t count);
};
