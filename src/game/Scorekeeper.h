// Life, combo and the counts of each judgement, and the life bar's objects.
#pragma once

#include "Judgement.h"

#include <cstdint>

class StepItem;
class StepComment;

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

private:
    int32_t fullLife() const;
};
