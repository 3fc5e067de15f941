#include "StepEndGame.h"
void StepEndGame::setResults(uint8_t w, uint16_t m, uint16_t p, uint16_t g, uint16_t gd, uint16_t b,
                             uint16_t mi, uint16_t mc, int32_t s) {
    won = w; marvelous = m; perfect = p; great = g; good = gd; boo = b; missed = mi; maxCombo = mc; score = s;
}
