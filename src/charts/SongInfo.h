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
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the reader met in a step file that it could not take as written;
// steplane-check tells a pack's author about it.
struct ReaderNotes {
    int droppedTempoChanges = 0;  // "#CHANGEBPM:" entries left out as invalid
    int droppedFreezes = 0;       // "#FREEZE:" entries left out as invalid
    int strayHoldMarks = 0;       // "!" not directly after a note character
    bool afterNote = false;       // working state: the last note-text character was a note
    // SM and SSC files: timing entries left out as unreadable or invalid.
    int droppedTempos = 0;
    int droppedStops = 0;
    int droppedDelays = 0;
    int droppedWarps = 0;
    int droppedFakes = 0;
    int droppedScrolls = 0;
    int droppedSpeeds = 0;
    int otherStepsTypeCharts = 0;       // charts for other games than dance-single
    int unplayedDifficultyCharts = 0;   // Edit and other difficulties, Beginner beside Easy
    int duplicateDifficultyCharts = 0;  // a later chart of a difficulty already taken
    int warps = 0;                      // warp ranges read
    // Counted in the played charts' notes only, so not by a header-only read:
    int lifts = 0;
    int fakes = 0;  // "F" notes, and "#FAKES" ranges read (header-only too)
    int keysounds = 0;
    int unclosedHolds = 0;  // holds and rolls no "3" ends: their heads stay taps
    // Every kind of step file:
    int cutHeaderValues = 0;  // text values (title, artist, ...) longer than HeaderValueCap, cut
    int droppedSteps = 0;     // steps and mines past a chart's MaxChartItems, left out
    int overCapEntries = 0;   // valid timing entries past a list's MaxTimingEntries, left out
    bool unreadableGap = false;  // a "#GAP:" that is not finite or not within 32 bits, read as 0
    // Steps not played because a negative stop or tempo took time back over
    // them, once per panel, by that stop's or tempo's beat and whether it is a
    // tempo; the played charts' only.
    std::map<std::pair<double, bool>, int> passedSteps;
};

// The most of a text header value (title, subtitle, artist, music name)
// that is kept: a row of the song select shows 40 characters.
constexpr size_t HeaderValueCap = 1024;

// value cut to HeaderValueCap bytes, counted in notes when it was longer.
std::string_view cutHeaderValue(std::string_view value, ReaderNotes& notes);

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
    // Forgets the reader state and the timing lists a step file read
    // before left; called by each reader before it starts on a file.
    void resetReader();
    Chart& chart(int difficulty) { return charts[difficulty - 1]; }
    const Chart& chart(int difficulty) const { return charts[difficulty - 1]; }

    // Reader operations: one step of the cursor, and a step on one panel.
    // A step that crosses tempo changes is timed stretch by stretch, each at
    // its own tempo; the steps after it follow the last one.
    void advance();
    void addStep(int direction);
    // "!": the next note's panels become holds at the position of the note
    // before: the cursor and the step lengths go back to where the last
    // advance started (one step back before a chart's first advance).
    void stepBack();
    // The cursor at the chart origin (the gap, less the fixed lead of every
    // item), in eighth notes at the base tempo.
    void moveToChartOrigin();
    void setSubdivision(double stepsPerMeasure, double beatsPerStep);
    // The measure and step lengths of a new tempo, the subdivision kept.
    void setTempo(double newBpm);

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
    TempoChangeCursor tempoCursor;  // indexes tempoChanges; passed: the changes at cursorBeat or before it
    // The cursor as the last advance found it, for "!"; stepTaken stays
    // false until the chart's first advance.
    struct CursorState {
        double time, beat, timeStep, beatStep, measureLength;
    };
    CursorState lastStepStart{};
    bool stepTaken = false;

    std::string title;
    std::string subtitle;
    std::string artist;
    // An SM or SSC file's "#TITLETRANSLIT", "#SUBTITLETRANSLIT" and
    // "#ARTISTTRANSLIT": the values in Latin letters, shown where the font
    // cannot draw the originals; "" without one.
    std::string titleTranslit, subtitleTranslit, artistTranslit;
    std::string musicTag;  // "#MUSIC" of an SM or SSC file as written; "" without one
    std::string musicPath;
    std::string folder;
    int32_t gap = 0;
    double offsetSeconds = 0;  // SM and SSC "#OFFSET": beat 0 lies this far before the music's start
    double bpm = 0;
    // The slowest and fastest tempo the song plays at; set by the readers.
    double lowestBpm = 0;
    double highestBpm = 0;
    double sampleStart = 0;
    double sampleLength = 0;  // seconds the preview plays before it starts again; 0: to the end
    Mix_Chunk music;  // buffer owned; empty until decoded
    std::array<Chart, 4> charts;
};

// Replaces song's music with its decoded musicPath (see decodeMusicFile).
bool decodeMusic(SongInfo& song);
// Halts the channels playing the song's music, then frees it.
void freeMusic(SongInfo& song);
bool hasMusic(const SongInfo& song);
// Milliseconds the decoded music plays in the mixer's format; below 0 when
// nothing is decoded or the mixer's format is unknown.
double musicLengthMs(const SongInfo& song);
// Leaves out every chart's items and mines later than LateItemLimitMs after
// the end of music of musicMs; how many there were (none when musicMs is
// below 0: the length is unknown).
size_t dropItemsAfterMusic(SongInfo& song, double musicMs);
