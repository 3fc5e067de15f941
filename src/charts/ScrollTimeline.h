// Where a chart's arrows stand as its song plays, in beats of scroll: the
// song's beat at a song time (standing through a stop or a delay, jumping
// a warp, quicker at a higher tempo), made a scroll position by the
// chart's scroll factors, and the speed factor the chart asks for then.
// Built once per chart timing by the step-file readers; the game asks it
// once a frame through a cursor, and once per step as the step appears.
#pragma once

#include "StepSongItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A scroll position in 1/65536 beats: the game's per-arrow sums are made
// in whole numbers, as the handheld has no floating-point unit.
using ScrollPosition = int64_t;
constexpr double ScrollUnitsPerBeat = 65536;

class ScrollTimeline {
public:
    // From time on (song ms) the song's beat is beat + (t - time) * beatsPerMs,
    // until the next stretch's time (0 beatsPerMs: standing still). The
    // next stretch may start at a later beat: a warp, or beats time ran
    // back over, jumped at once.
    struct Stretch {
        double time, beat, beatsPerMs;
    };
    // From beat on a beat of the song scrolls factor beats (below 0: backwards).
    struct Scroll {
        double beat, factor;
    };
    // From beat on the speed factor moves from the one before to factor
    // over span beats (in seconds when seconds is set), evenly in song time.
    struct Speed {
        double beat, factor, span;
        bool seconds;
    };
    // What a frame needs: the song's position and the speed factor.
    struct Moment {
        double beat;
        ScrollPosition position;
        double speedFactor;
    };
    // One frame's place along the lists; cheapest when song times move by
    // little between lookups, either way.
    struct Cursor {
        size_t stretch = 0, scroll = 0, speed = 0;
    };
    // A hold's head and end: its body lies between them, and stretches or
    // shrinks as they move apart or together.
    struct Span {
        ScrollPosition head, end;
    };

    // Without stretches the song stands at beat 0. stretches are in time
    // order with beats never falling; scrolls and speeds in any order (of
    // several on one beat the last wins).
    ScrollTimeline() = default;
    ScrollTimeline(std::vector<Stretch> stretches, std::vector<Scroll> scrolls, std::vector<Speed> speeds);

    // The song at ms, one frame's lookup.
    Moment at(double ms, Cursor& cursor) const;
    // A step's own position, from its beat; looked up when it appears.
    ScrollPosition positionOf(double beat) const;
    Span holdOf(const StepSongHold& hold) const { return {positionOf(hold.beat), positionOf(hold.endBeat)}; }
    // The song ms at which the song first reaches beat.
    double timeOf(double beat) const;

    // True when no scroll factor is below 0: positions never fall as beats rise.
    bool forwardOnly() const { return forward; }

private:
    struct Knot {
        double beat, position, factor;  // position in beats at beat, and factor after it
    };
    // The speed factor from startMs on: from moving to to until endMs.
    struct Change {
        double startMs, endMs, from, to;
    };

    double beatAt(double ms, size_t& at) const;
    double scrollAt(double beat, size_t& at) const;
    double speedAt(double ms, size_t& at) const;
    static double factorOf(const Change& change, double ms);

    std::vector<Stretch> stretches;
    std::vector<Knot> knots;
    std::vector<Change> changes;
    bool forward = true;
};

// A position in beats held within the range a ScrollPosition and its
// differences keep, and turned to the nearest ScrollPosition.
ScrollPosition scrollPositionOf(double beats);
