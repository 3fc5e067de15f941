// One song: header values, its timing lists, its charts and its decoded
// music, and what the step-file reader noted while it read them.
#pragma once

#include "Chart.h"
#include "Freezes.h"
#include "TempoChange.h"

#include <SDL/SDL_mixer.h>
#include <array>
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
    // SM and SSC files: timing entries left out as unreadable or invalid.
    int droppedTempos = 0;
    int droppedStops = 0;
    int droppedDelays = 0;
    int droppedWarps = 0;
    int droppedFakes = 0;
    int droppedScrolls = 0;
    int droppedSpeeds = 0;
    int otherStepsTypeCharts = 0;       // charts for other games than dance-single
    int unplayedDifficultyCharts = 0;   // charts of a difficulty no player is offered
    int duplicateDifficultyCharts = 0;  // a later chart of a difficulty (or Edit description) already taken
    int droppedEdits = 0;               // Edits past MaxEditCharts
    int warps = 0;                      // warp ranges read
    // Counted in the played charts' notes only, so not by a header-only read:
    int lifts = 0;
    int fakes = 0;  // "F" notes, and "#FAKES" ranges read (header-only too)
    int keysounds = 0;
    int unclosedHolds = 0;  // holds and rolls no "3" ends: their heads stay taps
    // Every kind of step file:
    int cutHeaderValues = 0;  // text values (title, artist, ...) longer than HeaderValueCap (stepfiles), cut
    int droppedSteps = 0;     // steps and mines past a chart's MaxChartItems, left out
    int overCapEntries = 0;   // valid timing entries past a list's MaxTimingEntries, left out
    bool unreadableGap = false;  // a "#GAP:" that is not finite or not within 32 bits, read as 0
    // Steps not played because a negative stop or tempo took time back over
    // them, once per panel, by that stop's or tempo's beat and whether it is a
    // tempo; the played charts' only.
    std::map<std::pair<double, bool>, int> passedSteps;
};

// Preview start, in seconds, of a step file that gives none.
constexpr double DefaultSampleStart = 15;

class SongInfo {
public:
    SongInfo();
    // Copies header values and clones the charts; not the tempo changes,
    // the freezes, the music or the reader's notes.
    SongInfo(const SongInfo& other);
    SongInfo& operator=(const SongInfo& other);
    ~SongInfo();

    void clearCharts();
    // Forgets the timing lists and the notes a step file read before left;
    // called by each reader before it starts on a file.
    void clearReadings();
    // The chart of that kind and description; an empty one of no rating
    // when the song has none.
    const Chart& chart(const ChartId& id) const;
    // The same, nullptr when the song has none.
    Chart* findChart(const ChartId& id);
    const Chart* findChart(const ChartId& id) const;
    // The chart of id, added empty in its place in the field's order when
    // the song has none yet. Charts after it may move: references to them
    // from before the call do not hold.
    Chart& addChart(const ChartId& id);
    // Where in charts a player who chose id is taken: that chart, else the
    // first of its kind, else the nearest kind (the easier of two as near);
    // -1 for a song of no chart.
    int nearestChart(const ChartId& id) const;

    std::vector<TempoChange> tempoChanges;  // in file order (DWI "#CHANGEBPM:")
    std::vector<Freeze> freezes;  // in file order; already in the item times
    ReaderNotes notes;

    std::string title;
    std::string subtitle;
    std::string artist;
    // An SM or SSC file's "#TITLETRANSLIT", "#SUBTITLETRANSLIT" and
    // "#ARTISTTRANSLIT": the values in Latin letters, shown where the font
    // cannot draw the originals; "" without one.
    std::string titleTranslit, subtitleTranslit, artistTranslit;
    std::string musicTag;  // "#MUSIC" of an SM or SSC file as written; "" without one
    std::string bannerTag;  // "#BANNER" of an SM or SSC file as written; "" without one (see findBanner)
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
    // The charts offered, in the field's order: Beginner, BASIC to SMANIAC,
    // then the Edits in file order; one of each kind but Edit, at most
    // MaxEditCharts Edits, each under its own description.
    std::vector<Chart> charts;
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
