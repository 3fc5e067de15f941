#include "Scorekeeper.h"

#include "pieces/StepComment.h"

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
    lifeLeft = fullLife() / 2;
    if (cover) cover->y = -lifeLeft;
    judged.start(fullLife(), lifeLeft);
    running = 0;
    points = 0;
    chartHolds = 0;
    units = 0;
    unitsScored = 0;
    earnedTenths = 0;
}

void Scorekeeper::setUnits(uint32_t tapGroups, uint32_t holds) {
    units = tapGroups + holds;
    chartHolds = holds;
    unitsScored = 0;
    earnedTenths = 0;
    points = 0;
    // Room for every judgement a clean round makes, so that the log grows
    // in no frame; the pieces of long holds and the misses of jumps may add a few.
    judged.start(fullLife(), lifeLeft, 2 * static_cast<size_t>(units));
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
    points = units ? static_cast<int32_t>(earnedTenths * 1000000u / (10u * static_cast<uint64_t>(units))) : 0;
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

bool Scorekeeper::record(uint8_t judgement, int32_t stepMs, int32_t pressMs, bool endsHold) {
    const Consequence* consequence = nullptr;
    for (const Consequence& each : Consequences) {
        if (each.judgement == judgement) consequence = &each;
    }
    if (!consequence) return isAlive();
    if (consequence->commentFrame >= 0 && comment) comment->setFrame(consequence->commentFrame);
    if (consequence->combo == ComboEffect::Grows) {
        ++running;
    } else if (consequence->combo == ComboEffect::Breaks) {
        running = 0;
    }
    const int32_t full = fullLife();
    lifeLeft += static_cast<int32_t>(static_cast<float>(full) * consequence->lifeFactor);
    if (lifeLeft < 0) lifeLeft = 0;
    if (lifeLeft > full) lifeLeft = full;
    if (cover) cover->y = -lifeLeft;
    const bool tap = judgement >= Marvelous && judgement <= Missed;
    JudgementEntry entry;
    entry.kind = judgement;
    entry.endsHold = judgement == HoldOK && endsHold;
    entry.stepMs = stepMs;
    entry.pressMs = tap ? pressMs : NoPress;
    entry.errorMs = entry.pressed() ? static_cast<int32_t>(static_cast<int64_t>(pressMs) - stepMs) : 0;
    entry.life = lifeLeft;
    entry.combo = running;
    judged.add(entry);
    static const uint8_t Tenths[] = {0, 10, 9, 6, 2, 0, 0};
    if (tap && entry.pressed()) earn(Tenths[judgement], 1);
    if (entry.endsHold) earn(10, 1);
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
