// Life, combo and the score, kept as each judgement comes and written into
// the round's judgement log, which holds the counts; and the life bar's
// objects.
#pragma once

#include "Judgement.h"
#include "session/JudgementLog.h"

#include <cstdint>
#include <string>

class StepItem;
class StepComment;

// "timing: 23 ms late on average, spread 11 ms, over 180 steps\n"
std::string timingLine(const TimingSummary& timing);

class Scorekeeper {
public:
    // Life at half the bar; combo and score at 0, the log empty; no units.
    void reset();
    // The chart's judged units: tap groups (the taps of one moment, judged
    // together) and holds. The score's 1 000 000 points are shared among them.
    void setUnits(uint32_t tapGroups, uint32_t holds);
    // Applies one judgement and logs it: the step's song time, and the
    // press's that judged it (NoPress for a miss, a hold, a mine). A pressed
    // tap judgement scores one unit (the taps of a jump are judged together),
    // as does a HoldOK that ends its hold. True while life is left.
    bool record(uint8_t judgement, int32_t stepMs = 0, int32_t pressMs = NoPress, bool endsHold = false);
    bool isAlive() const { return lifeLeft > 0; }
    // One tick of the fill texture's scrolling.
    void scrollFill();

    int32_t life() const { return lifeLeft; }  // pixels of the bar's height
    uint32_t combo() const { return running; }
    int32_t score() const { return points; }  // 0 to 1 000 000, rounded down, kept after every unit
    bool hasUnits() const { return units > 0; }
    uint32_t holds() const { return chartHolds; }  // the chart's holds and rolls
    const JudgementLog& log() const { return judged; }

    StepItem* bar = nullptr;    // not owned: the scene's object list owns the bar parts
    StepItem* fillA = nullptr;
    StepItem* fillB = nullptr;
    StepItem* cover = nullptr;
    StepComment* comment = nullptr;  // not owned: the judgement text of the scene

private:
    int32_t fullLife() const;
    void earn(uint32_t tenths, uint32_t count);

    JudgementLog judged;
    int32_t lifeLeft = 0;
    uint32_t running = 0;  // the combo
    int32_t points = 0;
    uint32_t chartHolds = 0;
    uint32_t units = 0;         // tap groups and holds of the chart
    uint32_t unitsScored = 0;   // that earned a judgement with points, at most units
    uint64_t earnedTenths = 0;  // tenths of a unit's share: Marvelous 10, Perfect 9, ...
};
