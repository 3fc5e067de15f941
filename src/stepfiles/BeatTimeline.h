// Turns the beats of an SM or SSC chart into milliseconds on the song's
// timeline, through its tempos, stops, delays and warps, and tells which
// beats are not played (warped or fake). Built once per timing; a cursor
// follows beats that move forward, so a chart is timed in linear time.
#pragma once

#include "SimfileTiming.h"

#include <cstddef>
#include <vector>

// The lead the game gives every chart before its beat 0, in milliseconds.
constexpr double ChartLeadMilliseconds = 128;

class BeatTimeline {
public:
    explicit BeatTimeline(const ChartTiming& timing);

    bool hasTempo() const { return tempoAtZero > 0; }
    // The tempo at beat 0 (the first valid one when none is at 0); 0 without any.
    double startTempo() const { return tempoAtZero; }

    // Milliseconds of a step at beat. Cheapest when beats do not go back
    // between calls; a beat behind the last starts the cursor over.
    double timeAt(double beat);
    // True for a step inside a warp or a fake range: it is not played.
    bool warped(double beat) { return inside(warps, warpCursor, beat); }
    bool faked(double beat) { return inside(fakes, fakeCursor, beat); }

private:
    // Beats from start on go at msPerBeat from time on (0 inside a warp).
    struct Point {
        double beat, time, msPerBeat;
    };
    struct Span {
        double start, end;  // beats, start < end
    };
    // A stop or delay: its beat with the tolerance applied, and the running
    // total of the lengths up to and including it.
    struct Pause {
        double beat, total;
    };
    struct Cursor {
        size_t point = 0, stop = 0, delay = 0;
        double last = 0;
    };

    static std::vector<Span> merged(const std::vector<BeatValue>& ranges);
    bool inWarp(double beat) const;
    std::vector<Pause> pauses(const std::vector<BeatValue>& entries, double shift) const;
    static bool inside(const std::vector<Span>& spans, size_t& cursor, double beat);
    void rewind();

    double tempoAtZero = 0;
    double origin = 0;  // milliseconds of beat 0
    std::vector<Point> points;
    std::vector<Span> warps;
    std::vector<Span> fakes;
    std::vector<Pause> stops;
    std::vector<Pause> delays;
    Cursor cursor;
    size_t warpCursor = 0;
    size_t fakeCursor = 0;
};
