// One song: header values, four charts and its decoded music, plus the
// cursor state of the step-file reader while a file is read.
#pragma once

#include "Chart.h"
#include "FreezeCursor.h"
#include "Freezes.h"
#include "TempoChangeCursor.h"

#include <SDL/SDL_mixer.h>
#include <array>
#include <list>
#include <string>
#include <vector>

// What the reader met in a step file that it could not take as written;
// steplane-check tells a pack's author about it.
struct ReaderNotes {
    int droppedTempoChanges = 0;  // "#CHANGEBPM:" entries left out as invalid
    int droppedFreezes = 0;       // "#FREEZE:" entries left out as invalid
    int strayHoldMarks = 0;       // "!" not directly after a note character
    bool afterNote = false;       // working state: the last note-text character was a note
};

// Preview start, in seconds, of a step file that gives none.
constexpr double DefaultSampleStart = 15;

// A tempo is usable when it is above 0 and four beats of it last a finite
// time: a tiny positive tempo would make every step infinitely long.
bool isValidTempo(double bpm);
// Milliseconds of four beats at a tempo.
double measureLengthOf(double bpm);

class SongInfo {
public:
    SongInfo();
    // Copies header values and clones the charts; not the tempo changes,
    // the music or the reader state.
    SongInfo(const SongInfo& other);
    SongInfo& operator=(const SongInfo& other);
    ~SongInfo();

    void clearCharts();
    Chart& chart(int difficulty) { return charts[difficulty - 1]; }
    const Chart& chart(int difficulty) const { return charts[difficulty - 1]; }

    // Reader operations: one step of the cursor, and a step on one panel.
    void advance();
    void addStep(int direction);
    // "!": the next note's panels become holds at the position of the note
    // before: the cursor and the step lengths go back to where the last
    // advance started (one step back before a chart's first advance).
    void stepBack();
    // The cursor at the chart origin, in eighth notes at the base tempo.
    void moveToChartOrigin();
    void setSubdivision(double stepsPerMeasure, double beatsPerStep);

    std::list<StepSongItem*>* currentChart = nullptr;  // not owned: a chart's items
    std::vector<StepSongHold*> openHolds;              // not owned: items of the chart
    double measureLength = 0;
    double timeStep = 0;
    double cursorTime = 0;
    bool holdNext = false;
    double cursorBeat = 0;
    double beatStep = 0;
    std::vector<TempoChange> tempoChanges;
    std::vector<Freeze> freezes;  // in file order; already in the item times
    FreezeCursor freezeCursor;    // indexes freezes
    ReaderNotes notes;
    TempoChangeCursor tempoCursor;  // indexes tempoChanges
    // The cursor as the last advance found it, for "!"; stepTaken stays
    // false until the chart's first advance.
    struct CursorState {
        double time, beat, timeStep, beatStep, measureLength;
    };
    CursorState lastStepStart{};
    bool stepTaken = false;

    std::string title;
    std::string artist;
    std::string musicPath;
    std::string folder;
    int32_t gap = 0;
    double bpm = 0;
    double sampleStart = 0;
    double sampleLength = 0;  // seconds the preview plays before it starts again; 0: to the end
    Mix_Chunk music;  // buffer owned; empty until decoded
    std::array<Chart, 4> charts;
};
