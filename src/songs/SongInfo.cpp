#include "SongInfo.h"

#include "MusicDecoder.h"

#include <cmath>

namespace {
// A tempo change takes effect this close to its beat: steps of a sixth of
// a beat add up with rounding error.
constexpr double TempoChangeTolerance = 1e-6;
}  // namespace

bool isValidTempo(double bpm) { return std::isfinite(bpm) && bpm > 0; }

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
    measureLength = 60000 / bpm * 4;
    setSubdivision(8, 0.5);
}

void SongInfo::advance() {
    cursorTime += timeStep;
    cursorBeat += beatStep;
    holdNext = false;
    for (const TempoChange& change : tempoChanges) {
        if (std::fabs(change.beat - cursorBeat) > TempoChangeTolerance) continue;
        measureLength = 60000 / change.bpm * 4;
        timeStep = measureLength * beatStep / 4;
    }
}

void SongInfo::addStep(int direction) {
    for (auto it = openHolds.begin(); it != openHolds.end(); ++it) {
        if ((*it)->direction != direction) continue;
        (*it)->setEndTime(cursorTime + freezeDelay(freezes, cursorBeat));
        openHolds.erase(it);
        return;
    }
    if (!currentChart) return;
    StepSongItem* item;
    if (holdNext) {
        auto* hold = new StepSongHold;
        openHolds.push_back(hold);
        item = hold;
    } else {
        item = new StepSongArrow;
    }
    item->setTime(cursorTime + freezeDelay(freezes, cursorBeat));
    item->setBeat(cursorBeat);
    item->setDirection(direction);
    currentChart->push_back(item);
}
