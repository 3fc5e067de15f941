// How a hold's pieces tile it, from its end backward: body pieces two
// cells long, a filler trimmed to bridge from half a cell after the head to
// the earliest body piece, an end piece and the head. They tile it in
// pixels as it scrolls: along its beats when the arrows follow the tempo (a
// body over a stop stands still through it, at a doubled tempo it passes
// twice as fast), along its song time at a constant speed.
#pragma once

#include "charts/StepSongItem.h"
#include "library/ScrollSpeed.h"

#include <vector>

// The line a hold is tiled along: its beats, or its song ms.
struct HoldLine {
    double from = 0, to = 0;  // the head and the end
    double cell = 1;          // how much of the line one cell of 64 pixels covers at the player's speed
    double longest = 0;       // the most of the line a hold keeps: ten minutes
    bool beats = false;
};

// The line of hold at speed: its beats when the arrows follow the chart's
// timeline (timed) and the beats tell its length (a hold put in by time
// alone has none), else its time, a cell at the song's first tempo then.
// Along the beats the cells are shortened by stretch (held within 1 to 8),
// the chart's speed factor as the hold appears, so that a body it
// stretches shows no gaps.
HoldLine holdLine(const StepSongHold& hold, const ScrollSpeed& speed, bool timed, double firstBpm, double stretch = 1);

struct HoldTiling {
    std::vector<double> bodyStarts;  // latest first, as the tiling goes; each two cells long
    double last = 0;                 // where the pieces end: the hold's end, or where it was cut
    double fillerStart = 0, fillerEnd = 0;
    bool cut = false;  // longer than the line keeps, or than bodyRoom body pieces
    bool hasFiller() const { return fillerEnd > fillerStart; }
    // Bodies, filler, end and head.
    size_t pieces() const { return bodyStarts.size() + (hasFiller() ? 1 : 0) + 2; }
};

// The pieces of a hold on line, with at most bodyRoom body pieces: one cut
// keeps the pieces nearest its head and ends after the last of them.
HoldTiling tileHold(const HoldLine& line, double bodyRoom);
