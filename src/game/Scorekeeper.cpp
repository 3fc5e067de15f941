#include "Scorekeeper.h"

#include "StepComment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// What a judgement does to the combo.
enum class ComboEffect : uint8_t { Grows, Stays, Breaks };

struct Consequence {
    uint8_t judgement;
    float lifeFactor;  // times the bar's height, single precision
    int commentFrame;  // -1: the text does not change
    ComboEffect combo;
};

// A mine costs the life of a missed step but is no step: the combo neither
// grows nor breaks.
const Consequence Consequences[] = {
    {Marvelous, 0.008f, 0, ComboEffect::Grows}, {Perfect, 0.008f, 1, ComboEffect::Grows},
    {Great, 0.004f, 2, ComboEffect::Grows},     {Good, 0.0f, 3, ComboEffect::Grows},
    {Boo, -0.04f, 4, ComboEffect::Breaks},      {Missed, -0.08f, 5, ComboEffect::Breaks},
    {HoldOK, 0.008f, -1, ComboEffect::Grows},   {HoldNG, -0.08f, -1, ComboEffect::Breaks},
    {MineHit, -0.08f, 6, ComboEffect::Stays},
};

}  // namespace

int32_t Scorekeeper::fullLife() const { return bar ? bar->height : 0; }

void Scorekeeper::reset() {
    life = fullLife() / 2;
    if (cover) cover->y = -life;
    marvelousCount = perfectCount = greatCount = goodCount = booCount = missedCount = 0;
    minesHit = 0;
    maxCombo = 0;
    combo = 0;
    score = 0;
    holdsLetGo = 0;
    holdsKept = 0;
    units = 0;
    unitsScored = 0;
    earnedTenths = 0;
    timedSteps = 0;
    timingSum = 0;
    timingSquares = 0;
}

void Scorekeeper::setUnits(uint32_t tapGroups, uint32_t holds) {
    units = tapGroups + holds;
    this->holds = holds;
    unitsScored = 0;
    earnedTenths = 0;
    score = 0;
}

void Scorekeeper::earn(uint32_t tenths, uint32_t count) {
    // More units than the chart holds cannot be earned (a frame can judge
    // only what was spawned from it), so the score never passes its maximum.
    if (count > units - unitsScored) count = units - unitsScored;
    unitsScored += count;
    earnedTenths += static_cast<uint64_t>(tenths) * count;
    // Integer arithmetic only: rounded down, and exactly 1 000 000 when every
    // unit earned its whole share. Once per judgement, so the handheld's
    // 64-bit division helper runs a few times a second at most.
    score = units ? static_cast<int32_t>(earnedTenths * 1000000u / (10u * static_cast<uint64_t>(units))) : 0;
}

void Scorekeeper::scoreTaps(uint8_t judgement, uint32_t groups) {
    static const uint8_t Tenths[] = {0, 10, 9, 6, 2, 0, 0};
    if (judgement < Marvelous || judgement > Missed) return;
    earn(Tenths[judgement], groups);
}

void Scorekeeper::scoreHold() {
    ++holdsKept;
    earn(10, 1);
}

void Scorekeeper::recordTiming(int32_t errorMs) {
    ++timedSteps;
    timingSum += errorMs;
    timingSquares += static_cast<uint64_t>(static_cast<int64_t>(errorMs) * errorMs);
}

TimingSummary Scorekeeper::timing() const {
    TimingSummary summary;
    summary.steps = timedSteps;
    if (timedSteps == 0) return summary;
    const double mean = static_cast<double>(timingSum) / timedSteps;
    const double variance = static_cast<double>(timingSquares) / timedSteps - mean * mean;
    summary.meanMs = static_cast<int32_t>(std::lround(mean));
    summary.spreadMs = static_cast<int32_t>(std::lround(std::sqrt(variance > 0 ? variance : 0)));
    return summary;
}

std::string timingLine(const TimingSummary& timing) {
    if (timing.steps == 0) return "timing: no steps judged\n";
    char text[128];
    const char* side = timing.meanMs > 0 ? "late" : "early";
    char mean[32];
    if (timing.meanMs == 0) {
        snprintf(mean, sizeof mean, "on time");
    } else {
        snprintf(mean, sizeof mean, "%ld ms %s", std::labs(static_cast<long>(timing.meanMs)), side);
    }
    snprintf(text, sizeof text, "timing: %s on average, spread %ld ms, over %lu step%s\n", mean,
             static_cast<long>(timing.spreadMs), static_cast<unsigned long>(timing.steps),
             timing.steps == 1 ? "" : "s");
    return text;
}

bool Scorekeeper::record(uint8_t judgement) {
    const Consequence* consequence = nullptr;
    for (const Consequence& each : Consequences) {
        if (each.judgement == judgement) consequence = &each;
    }
    if (!consequence) return isAlive();
    uint32_t* counts[] = {&marvelousCount, &perfectCount, &greatCount,
                          &goodCount,      &booCount,     &missedCount};
    if (judgement >= Marvelous && judgement <= Missed) ++*counts[judgement - 1];
    if (consequence->commentFrame >= 0 && comment) comment->setFrame(consequence->commentFrame);
    if (judgement == HoldNG) ++holdsLetGo;
    if (judgement == MineHit) ++minesHit;
    if (consequence->combo == ComboEffect::Grows) {
        ++combo;
    } else if (consequence->combo == ComboEffect::Breaks) {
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
