#pragma once
#include "framework/KivMain.h"
#include <cstdint>
class StepEndGame : public KivMain {
public:
    void setResults(uint8_t won, uint16_t marvelous, uint16_t perfect, uint16_t great, uint16_t good,
                    uint16_t boo, uint16_t missed, uint16_t maxCombo, int32_t score);
    uint8_t won = 0;
    uint16_t marvelous = 0, perfect = 0, great = 0, good = 0, boo = 0, missed = 0, maxCombo = 0;
    int32_t score = 0;
};
