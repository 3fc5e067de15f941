/*
 * Flattens a chart's timing once, in the constructor, so that a beat's time later takes only a few
 * lookups. Tempos and warps become points carrying the time elapsed since beat 0; stops and delays
 * become running totals. timeAt extends the line from the last point reached and adds the totals
 * of the pauses passed. The warps must be merged first, because both the points and the pauses are
 * built from them.
 */
#include "BeatTimeline.h"

#include <algorithm>

BeatTimeline::BeatTimeline(const ChartTiming& timing) {
    origin = -timing.offsetSeconds * 1000 - ChartLeadMilliseconds;
    warps = merged(timing.warps);
    fakes = merged(timing.fakes);

    std::vector<BeatValue> tempos = timing.tempos;
    // Stable, so tempos at one beat stay in written order and the overwrite below keeps the last.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
    // Of several tempos at one beat the last written wins.
    std::vector<BeatValue> changes;
    for (const BeatValue& tempo : tempos) {
        if (!changes.empty() && changes.back().beat == tempo.beat) {
            changes.back() = tempo;
        } else {
            changes.push_back(tempo);
        }
    }
    // Without a tempo the points and pauses stay empty, and timeAt answers origin for every beat.
    if (changes.empty()) return;
    // The tempo at or before beat 0 plays from 0; without one, the first does.
    size_t next = 0;
    while (next < changes.size() && changes[next].beat <= 0) ++next;
    tempoAtZero = changes[next == 0 ? 0 : next - 1].value;

    // Every beat from 0 on where the pace changes: tempo changes and warp edges.
    std::vector<double> edges;
    for (size_t i = next; i < changes.size(); ++i) edges.push_back(changes[i].beat);
    for (const Span& warp : warps) {
        if (warp.start > 0) edges.push_back(warp.start);
        if (warp.end > 0) edges.push_back(warp.end);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    double tempo = tempoAtZero;
    size_t warp = 0;
    // Moves next, tempo and warp forward only, so it must be called with rising beats and after
    // the edges are gathered from next. A tempo change inside a warp is still taken in, and sets
    // the pace once the warp ends.
    auto paceAt = [&](double beat) {
        while (next < changes.size() && changes[next].beat <= beat) tempo = changes[next++].value;
        while (warp < warps.size() && warps[warp].end <= beat) ++warp;
        const bool warped = warp < warps.size() && warps[warp].start <= beat;
        return warped ? 0.0 : 60000 / tempo;
    };
    points.reserve(edges.size() + 1);
    points.push_back({0, 0, paceAt(0)});
    for (double beat : edges) {
        const Point& last = points.back();
        // At 120 BPM with a warp from beat 4 to 6, the points are beat 0 at 0 ms, beat 4 at 2000
        // ms and beat 6 still at 2000 ms.
        points.push_back({beat, last.time + (beat - last.beat) * last.msPerBeat, paceAt(beat)});
    }

    // A stop counts for steps past its beat, a delay for steps on it too.
    stops = pauses(timing.stops, SimfileBeatTolerance);
    delays = pauses(timing.delays, -SimfileBeatTolerance);
}

// Gives spans in order that neither overlap nor touch, as the searches need: 4-6 and 6-8 become
// 4-8. Ranges of zero or negative length are dropped.
std::vector<BeatTimeline::Span> BeatTimeline::merged(const std::vector<BeatValue>& ranges) {
    std::vector<Span> spans;
    spans.reserve(ranges.size());
    for (const BeatValue& range : ranges) {
        const double end = range.beat + range.value;
        if (end > range.beat) spans.push_back({range.beat, end});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> out;
    for (const Span& span : spans) {
        if (!out.empty() && span.start <= out.back().end) {
            out.back().end = std::max(out.back().end, span.end);
        } else {
            out.push_back(span);
        }
    }
    return out;
}

// Searches afresh rather than by cursor, since pauses asks about entries not yet sorted.
bool BeatTimeline::inWarp(double beat) const {
    // The last warp starting at or before the beat (tolerance applied).
    const auto after = std::upper_bound(warps.begin(), warps.end(), beat,
                                        [](double b, const Span& s) { return b < s.start - SimfileBeatTolerance; });
    if (after == warps.begin()) return false;
    return beat < (after - 1)->end - SimfileBeatTolerance;
}

std::vector<BeatTimeline::Pause> BeatTimeline::pauses(const std::vector<BeatValue>& entries, double shift) const {
    std::vector<BeatValue> kept;
    kept.reserve(entries.size());
    // A pause inside a warp takes no time.
    for (const BeatValue& entry : entries) {
        if (!inWarp(entry.beat)) kept.push_back(entry);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
    std::vector<Pause> out;
    out.reserve(kept.size());
    double total = 0;
    for (const BeatValue& entry : kept) {
        // Stops of 0.5 s and then 0.25 s store 500 and 750, so timeAt reads just the last one
        // passed.
        total += entry.value * 1000;
        out.push_back({entry.beat + shift, total});
    }
    return out;
}

void BeatTimeline::rewind() {
    cursor = Cursor();
    warpCursor = 0;
    fakeCursor = 0;
}

double BeatTimeline::timeAt(double beat) {
    if (points.empty()) return origin;
    if (beat < cursor.last) rewind();
    cursor.last = beat;
    while (cursor.point + 1 < points.size() && points[cursor.point + 1].beat <= beat) ++cursor.point;
    while (cursor.stop < stops.size() && stops[cursor.stop].beat < beat) ++cursor.stop;
    while (cursor.delay < delays.size() && delays[cursor.delay].beat <= beat) ++cursor.delay;
    const Point& point = points[cursor.point];
    // A beat before 0 uses the first point and runs backwards from it at the starting pace.
    double time = origin + point.time + (beat - point.beat) * point.msPerBeat;
    if (cursor.stop > 0) time += stops[cursor.stop - 1].total;
    if (cursor.delay > 0) time += delays[cursor.delay - 1].total;
    return time;
}

bool BeatTimeline::inside(const std::vector<Span>& spans, size_t& at, double beat) {
    // at is the first span not yet ended; a beat back before the previous span's end restarts the
    // walk.
    if (at > 0 && at <= spans.size() && beat < spans[at - 1].end - SimfileBeatTolerance) at = 0;
    while (at < spans.size() && spans[at].end - SimfileBeatTolerance <= beat) ++at;
    return at < spans.size() && spans[at].start - SimfileBeatTolerance <= beat;
}
