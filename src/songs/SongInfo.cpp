/*
 * Holds a song's data and moves the cursor by which a reader places steps in time and beats. With
 * bpm and gap set, moveToChartOrigin starts a chart; then addStep puts items at the cursor,
 * advance moves it on and takes up tempo changes, and stepBack returns it so that the next steps
 * become holds. currentChart and openHolds point into the charts, so clearCharts resets them
 * together.
 */
#include "SongInfo.h"

#include "MusicDecoder.h"

#include <cmath>

// At 120 BPM: 60000 / 120 * 4 = 2000 ms.
double measureLengthOf(double bpm) { return 60000 / bpm * 4; }

bool isValidTempo(double bpm) {
    const double measure = measureLengthOf(bpm);
    return std::isfinite(bpm) && bpm > 0 && std::isfinite(measure) && measure > 0;
}

SongInfo::SongInfo() : music{0, nullptr, 0, MusicChunkVolume} {}

SongInfo::SongInfo(const SongInfo& other) : SongInfo() { *this = other; }

SongInfo& SongInfo::operator=(const SongInfo& other) {
    if (this == &other) return *this;
    clearCharts();
    freeMusic(*this);
    for (size_t i = 0; i < charts.size(); ++i) charts[i].cloneFrom(other.charts[i]);
    bpm = other.bpm;
    title = other.title;
    artist = other.artist;
    musicPath = other.musicPath;
    folder = other.folder;
    sampleStart = other.sampleStart;
    sampleLength = other.sampleLength;
    gap = other.gap;
    return *this;
}

SongInfo::~SongInfo() {
    clearCharts();
    freeMusic(*this);
}

void SongInfo::clearCharts() {
    for (Chart& each : charts) each.clear();
    currentChart = nullptr;
    openHolds.clear();
    sampleStart = DefaultSampleStart;
    sampleLength = 0;
}

void SongInfo::setSubdivision(double stepsPerMeasure, double beatsPerStep) {
    timeStep = measureLength / stepsPerMeasure;
    beatStep = beatsPerStep;
}

void SongInfo::moveToChartOrigin() {
    cursorBeat = 0;
    cursorTime = 0.5 * (60000 / bpm) + gap - 128;
    measureLength = measureLengthOf(bpm);
    // Divides measureLength, so that must be set before: at 120 BPM a step is 2000 / 8 = 250 ms.
    setSubdivision(8, 0.5);
    tempoCursor.rewind();
    stepTaken = false;
}

void SongInfo::advance() {
    // Saved before anything moves, so stepBack can undo the step even when a tempo change alters
    // timeStep below.
    lastStepStart = {cursorTime, cursorBeat, timeStep, beatStep, measureLength};
    stepTaken = true;
    cursorTime += timeStep;
    cursorBeat += beatStep;
    holdNext = false;
    const size_t due = tempoCursor.dueAt(cursorBeat, tempoChanges);
    if (due == TempoChangeCursor::None) return;
    measureLength = measureLengthOf(tempoChanges[due].bpm);
    // The step keeps its beats and gets a new duration: half a beat at 150 BPM is 1600 * 0.5 / 4 =
    // 200 ms.
    timeStep = measureLength * beatStep / 4;
}

void SongInfo::stepBack() {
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

void SongInfo::addStep(int direction) {
    // A step on a panel with an open hold ends that hold and adds no item.
    for (auto it = openHolds.begin(); it != openHolds.end(); ++it) {
        if ((*it)->direction != direction) continue;
        // A release at no finite time leaves the hold no length at all.
        const double release = cursorTime + freezeCursor.delayAt(cursorBeat, freezes);
        (*it)->setEndTime(std::isfinite(cursorTime) ? release : (*it)->getTime());
        openHolds.erase(it);
        return;
    }
    if (!currentChart) return;
    StepSongItem* item;
    // holdNext stays set until the next advance, so several panels stepped together all become
    // holds.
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
    currentChart->push_back(item);
}
