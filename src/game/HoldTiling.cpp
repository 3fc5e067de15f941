#include "HoldTiling.h"

#include <algorithm>
#include <cmath>

namespace {
// A hold is cut to the body pieces that cover at most this much song time.
constexpr double LongestHoldMs = 10 * 60 * 1000;
}  // namespace

HoldLine holdLine(const StepSongHold& hold, const ScrollSpeed& speed, bool timed, double firstBpm, double stretch) {
    HoldLine line;
    const double start = hold.time;
    // A hold never closed (or closed before it starts) is played with length zero.
    const double end = std::max(start, hold.getEndTime());
    const double firstBeatMs = 60000 / firstBpm;
    const double multiple = speed.quarters() / 4.0;
    line.beats = !speed.isConstant() && timed && hold.endBeat > hold.beat && end > start;
    if (line.beats) {
        line.from = hold.beat;
        line.to = hold.endBeat;
        line.cell = 1 / (multiple * (stretch > 1 ? std::min(stretch, 8.0) : 1.0));
        line.longest = LongestHoldMs / firstBeatMs;
    } else {
        line.from = start;
        line.to = end;
        line.cell = speed.isConstant() ? 64000.0 / speed.pixelsPerSecond() : firstBeatMs / multiple;
        line.longest = LongestHoldMs;
    }
    return line;
}

HoldTiling tileHold(const HoldLine& line, double bodyRoom) {
    HoldTiling tiling;
    const double from = line.from, to = line.to, cell = line.cell, body = 2 * cell;
    const double wholeBodies = std::ceil((to - from - cell / 2) / body) - 1;
    tiling.cut = !(to - from <= line.longest && wholeBodies <= bodyRoom);
    tiling.last = to;
    if (!tiling.cut) {
        for (double c = to - body; c > from + cell / 2 && tiling.bodyStarts.size() < bodyRoom; c -= body) {
            tiling.bodyStarts.push_back(c);
        }
    } else {
        // Where the tiling from the end would put its earliest piece: just
        // over half a cell after the head.
        double offset = std::fmod(to - from - cell / 2, body);
        if (!(offset > 0)) offset = body;
        const double earliest = from + cell / 2 + offset;
        const double fitting = std::floor((from + line.longest - earliest) / body);
        const size_t kept = fitting > 0 ? static_cast<size_t>(std::min(fitting, bodyRoom)) : 0;
        for (size_t k = kept; k-- > 0;) tiling.bodyStarts.push_back(earliest + body * static_cast<double>(k));
        tiling.last = kept > 0 ? earliest + body * static_cast<double>(kept) : std::min(earliest, from + line.longest);
    }
    // The filler bridges the stretch from half a cell after the head to the
    // earliest body piece (or to the end when there is none); an empty
    // stretch has no filler.
    tiling.fillerStart = from + cell / 2;
    tiling.fillerEnd = tiling.bodyStarts.empty() ? tiling.last : tiling.bodyStarts.back();
    return tiling;
}
