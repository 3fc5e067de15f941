// Turns the beats of a chart into milliseconds on the song's timeline,
// through its tempos, stops, delays and warps, and tells which beats are not
// played (warped, fake, or behind time already passed). Built once per
// timing and never changed by a lookup; each chart read along it keeps its
// own cursor, so a chart is timed in linear time.
#pragma once

#include "SimfileTiming.h"
#include "charts/ScrollTimeline.h"

#include <cstddef>
#include <limits>
#include <vector>

// The lead the game gives every chart before its beat 0, in milliseconds.
constexpr double ChartLeadMilliseconds = 128;

// A step this little earlier than the latest time its chart has reached
// lies on that time, and is played.
constexpr double SameTimeMilliseconds = 0.01;

class BeatTimeline {
public:
    explicit BeatTimeline(const ChartTiming& timing);

    // A negative stop or the start of a negative tempo: time runs back from
    // there, and the steps it takes back over are not played.
    struct Reversal {
        double beat;
        bool tempo;  // a tempo, else a stop
    };
    // What one chart's lookups have passed. Cheapest when beats do not go
    // back between lookups; a beat behind the last starts it over.
    struct Cursor {
        size_t point = 0, stop = 0, delay = 0, corner = 0, warp = 0, fake = 0;
        double last = -std::numeric_limits<double>::infinity();
    };
    // A step at some beat.
    struct Step {
        double time;    // milliseconds
        double latest;  // the latest time any earlier point of the chart lies at; -infinity without one
        bool warped;    // inside a warp: not played
        bool faked;     // inside a fake range: not played
        const Reversal* reversal;  // the last one before the beat; none without. Owned by the timeline
        // Time ran back over the step: it would come before time already passed.
        bool passed() const { return time < latest - SameTimeMilliseconds; }
    };

    bool hasTempo() const { return tempoAtZero > 0; }
    // The tempo at beat 0 (the first valid one when none is at 0); 0 without
    // any, or when it is negative: no chart can start running back.
    double startTempo() const { return hasTempo() ? tempoAtZero : 0; }

    Step stepAt(double beat, Cursor& cursor) const;

    // The song's beat along its time, for the scroll: standing through each
    // stop and delay, jumping each warp, and where time runs back, waiting
    // until it has caught up and then jumping the beats it ran back over.
    // None without a tempo.
    std::vector<ScrollTimeline::Stretch> scrollStretches() const;

private:
    // Beats from start on go at msPerBeat from time on (0 inside a warp,
    // below 0 in a negative tempo).
    struct Point {
        double beat, time, msPerBeat;
    };
    struct Span {
        double start, end;  // beats, start < end
    };
    // A stop or delay: its beat with the tolerance applied, the running
    // total of the lengths up to and including it, and its beat as written.
    struct Pause {
        double beat, total, written;
    };
    // A place where the chart's time may stand higher than at every later
    // beat for a while: a pace change, just before and after a stop or a
    // delay. It counts for the steps past after.
    struct Corner {
        double after, time;
        long reversal;  // index into reversals, or -1
    };

    static std::vector<Span> merged(const std::vector<BeatValue>& ranges);
    bool inWarp(double beat) const;
    std::vector<Pause> pauses(const std::vector<BeatValue>& entries, double shift) const;
    static bool inside(const std::vector<Span>& spans, size_t& cursor, double beat);
    // Looked up afresh, for the corners: milliseconds of beat along the
    // tempos alone, and the stops before it and the delays up to it.
    double paceTime(double beat) const;
    double stopsBefore(double beat) const;
    double delaysUpTo(double beat) const;
    void findCorners();

    double tempoAtZero = 0;
    double origin = 0;  // milliseconds of beat 0
    std::vector<Point> points;
    std::vector<Span> warps;
    std::vector<Span> fakes;
    std::vector<Pause> stops;
    std::vector<Pause> delays;
    std::vector<Reversal> reversals;
    std::vector<Corner> corners;  // in order of after
    // latestBefore[k] is the latest time of the first k corners, and
    // reversalBefore[k] the last reversal among them (-1: none).
    std::vector<double> latestBefore;
    std::vector<long> reversalBefore;
};
