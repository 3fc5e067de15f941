#include "DwiCursor.h"

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds of four beats at a tempo.
double measureLengthOf(double bpm) { return 60000 / bpm * 4; }

}  // namespace

DwiCursor::DwiCursor(const std::vector<TempoChange>& tempoChanges, const std::vector<Freeze>& freezes)
    : tempoChanges(tempoChanges), freezes(freezes) {}

void DwiCursor::closeHolds() {
    openHolds.clear();
    holdNext = false;
}

StepSongHold* DwiCursor::openHoldOn(int direction) const {
    const auto open = std::find_if(openHolds.begin(), openHolds.end(),
                                   [&](const StepSongHold* hold) { return hold->direction == direction; });
    return open == openHolds.end() ? nullptr : *open;
}

void DwiCursor::setBaseTempo(double bpm) {
    baseBpm = bpm;
    measureLength = measureLengthOf(bpm);
    setSubdivision(8, 0.5);
}

void DwiCursor::setSubdivision(double stepsPerMeasure, double beatsPerStep) {
    timeStep = measureLength / stepsPerMeasure;
    beatStep = beatsPerStep;
}

void DwiCursor::moveToChartOrigin() {
    // The first step character lies at the gap; every item is timed the
    // fixed lead earlier.
    cursorBeat = 0;
    cursorTime = gap - 128.0;
    setBaseTempo(baseBpm);
    tempoCursor.rewind();
    stepTaken = false;
}

void DwiCursor::setTempo(double newBpm) {
    measureLength = measureLengthOf(newBpm);
    timeStep = measureLength * beatStep / 4;
}

void DwiCursor::advance() {
    // Changes at the origin (or before it) hold from the first step on. They
    // are looked up only here, so a header-only read indexes none of them.
    if (!stepTaken) {
        for (size_t due; (due = tempoCursor.nextUpTo(cursorBeat, tempoChanges)) != TempoChangeCursor::None;) {
            setTempo(tempoChanges[due].bpm);
        }
    }
    lastStepStart = {cursorTime, cursorBeat, timeStep, beatStep, measureLength};
    stepTaken = true;
    holdNext = false;
    const double to = cursorBeat + beatStep;
    size_t due = tempoCursor.nextUpTo(to, tempoChanges);
    if (due == TempoChangeCursor::None) {
        cursorTime += timeStep;
        cursorBeat = to;
        return;
    }
    // The step crosses changes: each stretch of it at the tempo it lies in.
    double at = cursorBeat, elapsed = 0;
    for (; due != TempoChangeCursor::None; due = tempoCursor.nextUpTo(to, tempoChanges)) {
        const TempoChange& change = tempoChanges[due];
        const double until = std::min(std::max(change.beat, at), to);
        elapsed += (until - at) * measureLength / 4;
        at = until;
        setTempo(change.bpm);
    }
    cursorTime += elapsed + (to - at) * measureLength / 4;
    cursorBeat = to;
}

void DwiCursor::stepBack() {
    holdNext = true;
    if (stepTaken) {
        cursorTime = lastStepStart.time;
        cursorBeat = lastStepStart.beat;
        timeStep = lastStepStart.timeStep;
        beatStep = lastStepStart.beatStep;
        measureLength = lastStepStart.measureLength;
    } else {
        cursorTime -= timeStep;
        cursorBeat -= beatStep;
    }
    tempoCursor.moveTo(cursorBeat, tempoChanges);
}

bool DwiCursor::addStep(int direction) {
    for (auto it = openHolds.begin(); it != openHolds.end(); ++it) {
        if ((*it)->direction != direction) continue;
        // A release at no finite time leaves the hold no length at all.
        const double release = cursorTime + freezeCursor.delayAt(cursorBeat, freezes);
        (*it)->setEndTime(std::isfinite(cursorTime) ? release : (*it)->getTime());
        (*it)->setEndBeat(cursorBeat);
        openHolds.erase(it);
        return true;
    }
    if (!items) return true;
    // A hold may still be released above, but no step past the cap is made.
    if (items->size() >= MaxChartItems) return false;
    StepSongItem* item;
    if (holdNext) {
        auto* hold = new StepSongHold;
        openHolds.push_back(hold);
        item = hold;
    } else {
        item = new StepSongArrow;
    }
    item->setTime(cursorTime + freezeCursor.delayAt(cursorBeat, freezes));
    item->setBeat(cursorBeat);
    item->setDirection(direction);
    items->push_back(item);
    return true;
}
