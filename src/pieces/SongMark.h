// A song time (milliseconds, as the chart gives it) with the whole-number
// forms that answer the game's per-frame questions about it against the
// song clock. The answers are exactly those of the double arithmetic they
// replace; on the handheld, which has no floating-point unit, every double
// operation is a library call, and these are asked for every object in
// every frame.
#pragma once

#include <cstdint>

class SongMark {
public:
    SongMark() = default;
    explicit SongMark(double ms);

    double ms() const { return value; }
    // ms <= now
    bool notAfter(int64_t now) const { return !unordered && ceiling <= now; }
    // ms > now
    bool after(int64_t now) const { return !unordered && ceiling > now; }
    // ms < now
    bool before(int64_t now) const { return !unordered && floorMs < now; }
    // truncateToInt(ms - now): the signed distance to the clock, truncated toward zero
    int distanceFrom(int32_t now) const;

private:
    double value = 0;
    // floor and ceiling of the time, held within +-2^40: against any clock
    // value the comparisons keep their answers.
    int64_t floorMs = 0;
    int64_t ceiling = 0;
    bool unordered = false;  // not a number: every comparison is false
    // ms - now in double arithmetic lands on the same side of every whole
    // number as the exact difference: the time is whole, or a finite time
    // below 2^31 ms whose fraction keeps clear of whole numbers by more
    // than the rounding of a difference below 2^32.
    bool wholeDistance = true;
};
