#include "Scorekeeper.h"

#include "StepComment.h"

namespace {

struct Consequence {
    uint8_t judgement;
    float lifeFactor;  // times the bar's height, single precision
    int commentFrame;  // -1: the text does not change
    bool keepsCombo;
};

const Consequence Consequences[] = {
    {Marvelous, 0.008f, 0, true}, {Perfect, 0.008f, 1, true}, {Great, 0.004f, 2, true},
    {Good, 0.0f, 3, true},        {Boo, -0.04f, 4, false},    {Missed, -0.08f, 5, false},
    {HoldOK, 0.008f, -1, true},   {HoldNG, -0.08f, -1, false},
};

}  // namespace

int32_t Scorekeeper::fullLife() const { return bar ? bar->height : 0; }

void Scorekeeper::reset() {
    life = fullLife() / 2;
    if (cover) cover->y = -life;
    marvelousCount = perfectCount = greatCount = goodCount = booCount = missedCount = 0;
    maxCombo = 0;
    combo = 0;
    score = 0;
}

bool Scorekeeper::record(uint8_t judgement) {
    const Consequence* consequence = nullptr;
    for (const Consequence& each : Consequences) {
        if (each.judgement == judgement) consequence = &each;
    }
    if (!consequence) return isAlive();
    uint16_t* counts[] = {&marvelousCount, &perfectCount, &greatCount,
                          &goodCount,      &booCount,     &missedCount};
    if (judgement >= Marvelous && judgement <= Missed) ++*counts[judgement - 1];
    if (consequence->commentFrame >= 0 && comment) comment->setFrame(consequence->commentFrame);
    if (consequence->keepsCombo) {
        ++combo;
    } else {
        if (combo > maxCombo) maxCombo = combo;
        combo = 0;
    }
    const int32_t full = fullLife();
    life += static_cast<int32_t>(static_cast<float>(full) * consequence->lifeFactor);
    if (life < 0) life = 0;
    if (life > full) life = full;
    if (cover) cover->y = -life;
    return isAlive();
}

void Scorekeeper::scrollFill() {
    if (!fillA || !fillB) return;
    const int32_t h = fillA->height;
    // The first copy's bottom never rises above the top of the screen, so
    // the second, right below it, always reaches a whole fill height down.
    fillA->y = fillA->y - 10 >= -h ? fillA->y - 10 : 0;
    fillB->y = fillA->y + h;
}
