// Where the DWI reader stands in the chart it reads: the time and beat of
// the next note character, the subdivision and tempo it steps by, and the
// holds still open; it adds the steps to the chart's items.
#pragma once

#include "FreezeCursor.h"
#include "TempoChangeCursor.h"
#include "charts/Chart.h"
#include "charts/Freezes.h"

#include <cstdint>
#include <list>
#include <vector>

class DwiCursor {
public:
    // tempoChanges and freezes: the song's lists in file order, not owned;
    // they may grow while the file is read.
    DwiCursor(const std::vector<TempoChange>& tempoChanges, const std::vector<Freeze>& freezes);

    // The steps from now on go into items (not owned: a chart's); nullptr
    // takes none, as after a chart's ";".
    void takeStepsInto(std::list<StepSongItem*>* items) { this->items = items; }
    bool takesSteps() const { return items != nullptr; }
    // Neither an open hold nor a pending "!" reaches past here: a new chart starts.
    void closeHolds();
    // The hold open on a panel, nullptr when there is none.
    StepSongHold* openHoldOn(int direction) const;
    double beat() const { return cursorBeat; }

    // Milliseconds from the music's start to a chart's first step ("#GAP:").
    void setGap(int32_t milliseconds) { gap = milliseconds; }
    // The song's base tempo ("#BPM:"): the measure from now on and at each
    // chart origin is its, in eighth notes.
    void setBaseTempo(double bpm);
    // The cursor at the chart origin (the gap, less the fixed lead of every
    // item), in eighth notes at the base tempo.
    void moveToChartOrigin();
    void setSubdivision(double stepsPerMeasure, double beatsPerStep);
    // The measure and step lengths of a new tempo, the subdivision kept.
    void setTempo(double newBpm);

    // One step of the cursor. A step that crosses tempo changes is timed
    // stretch by stretch, each at its own tempo; the steps after it follow
    // the last one.
    void advance();
    // A step on one panel, or the release of the hold open there; false
    // when the chart already holds MaxChartItems and the step is left out.
    bool addStep(int direction);
    // "!": the next note's panels become holds at the position of the note
    // before: the cursor and the step lengths go back to where the last
    // advance started (one step back before a chart's first advance).
    void stepBack();

private:
    const std::vector<TempoChange>& tempoChanges;
    const std::vector<Freeze>& freezes;
    TempoChangeCursor tempoCursor;  // indexes tempoChanges; passed: the changes at cursorBeat or before it
    FreezeCursor freezeCursor;      // indexes freezes
    int32_t gap = 0;
    double baseBpm = 0;
    std::list<StepSongItem*>* items = nullptr;  // not owned: a chart's items
    std::vector<StepSongHold*> openHolds;        // not owned: items of the chart
    double measureLength = 0;
    double timeStep = 0;
    double cursorTime = 0;
    bool holdNext = false;
    double cursorBeat = 0;
    double beatStep = 0;
    // The cursor as the last advance found it, for "!"; stepTaken stays
    // false until the chart's first advance.
    struct CursorState {
        double time, beat, timeStep, beatStep, measureLength;
    };
    CursorState lastStepStart{};
    bool stepTaken = false;
};
