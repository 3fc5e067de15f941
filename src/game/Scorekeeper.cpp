#include "Scorekeeper.h"

#include "StepComment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    timedSteps = 0;
    timingSum = 0;
    timingSquares = 0;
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
