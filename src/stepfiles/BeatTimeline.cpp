#include "BeatTimeline.h"

#include <algorithm>
#include <limits>

BeatTimeline::BeatTimeline(const ChartTiming& timing)
    : latestBefore{-std::numeric_limits<double>::infinity()}, reversalBefore{-1} {
    origin = -timing.offsetSeconds * 1000 - ChartLeadMilliseconds;
    warps = merged(timing.warps);
    fakes = merged(timing.fakes);

    std::vector<BeatValue> tempos = timing.tempos;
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
        points.push_back({beat, last.time + (beat - last.beat) * last.msPerBeat, paceAt(beat)});
    }

    // A stop counts for steps past its beat, a delay for steps on it too.
    stops = pauses(timing.stops, SimfileBeatTolerance);
    delays = pauses(timing.delays, -SimfileBeatTolerance);
    // Without a negative stop or tempo time never runs back: no step is
    // ever passed, and no corner is needed.
    const bool runsBack =
        std::any_of(points.begin(), points.end(), [](const Point& p) { return p.msPerBeat < 0; }) ||
        std::any_of(timing.stops.begin(), timing.stops.end(), [](const BeatValue& s) { return s.value < 0; });
    if (runsBack) findCorners();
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
        total += entry.value * 1000;
        out.push_back({entry.beat + shift, total, entry.beat});
    }
    return out;
}

double BeatTimeline::paceTime(double beat) const {
    // The last point at or before the beat; the first for beats before it.
    auto after = std::upper_bound(points.begin(), points.end(), beat,
                                  [](double b, const Point& p) { return b < p.beat; });
    const Point& point = after == points.begin() ? points.front() : *(after - 1);
    return point.time + (beat - point.beat) * point.msPerBeat;
}

double BeatTimeline::stopsBefore(double beat) const {
    const auto after = std::lower_bound(stops.begin(), stops.end(), beat,
                                        [](const Pause& p, double b) { return p.beat < b; });
    return after == stops.begin() ? 0 : (after - 1)->total;
}

double BeatTimeline::delaysUpTo(double beat) const {
    const auto after = std::upper_bound(delays.begin(), delays.end(), beat,
                                        [](double b, const Pause& p) { return b < p.beat; });
    return after == delays.begin() ? 0 : (after - 1)->total;
}

void BeatTimeline::findCorners() {
    // Each corner's time is that of a step on its beat, and for a stop or
    // delay the higher side of its jump.
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        long reversal = -1;
        if (point.msPerBeat < 0 && (i == 0 || points[i - 1].msPerBeat >= 0)) {
            reversal = static_cast<long>(reversals.size());
            reversals.push_back({point.beat, true});
        }
        corners.push_back(
            {point.beat, origin + point.time + stopsBefore(point.beat) + delaysUpTo(point.beat), reversal});
    }
    for (size_t i = 0; i < stops.size(); ++i) {
        const double beat = stops[i].written;
        const double before = i ? stops[i - 1].total : 0;
        const double length = stops[i].total - before;
        long reversal = -1;
        if (length < 0) {
            reversal = static_cast<long>(reversals.size());
            reversals.push_back({beat, false});
        }
        const double time = origin + paceTime(beat) + delaysUpTo(beat) + before;
        corners.push_back({stops[i].beat, time + std::max(length, 0.0), reversal});
    }
    for (const Pause& delay : delays) {
        const double beat = delay.written;
        corners.push_back({beat, origin + paceTime(beat) + stopsBefore(beat) + delay.total, -1});
    }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner& a, const Corner& b) { return a.after < b.after; });
    latestBefore.reserve(corners.size() + 1);
    reversalBefore.reserve(corners.size() + 1);
    for (const Corner& corner : corners) {
        latestBefore.push_back(std::max(latestBefore.back(), corner.time));
        reversalBefore.push_back(corner.reversal >= 0 ? corner.reversal : reversalBefore.back());
    }
}

BeatTimeline::Step BeatTimeline::stepAt(double beat, Cursor& cursor) const {
    if (beat < cursor.last) cursor = Cursor();
    cursor.last = beat;
    Step step{origin, 0, false, false, nullptr};
    if (!points.empty()) {
        while (cursor.point + 1 < points.size() && points[cursor.point + 1].beat <= beat) ++cursor.point;
        while (cursor.stop < stops.size() && stops[cursor.stop].beat < beat) ++cursor.stop;
        while (cursor.delay < delays.size() && delays[cursor.delay].beat <= beat) ++cursor.delay;
        const Point& point = points[cursor.point];
        step.time += point.time + (beat - point.beat) * point.msPerBeat;
        if (cursor.stop > 0) step.time += stops[cursor.stop - 1].total;
        if (cursor.delay > 0) step.time += delays[cursor.delay - 1].total;
    }
    while (cursor.corner < corners.size() && corners[cursor.corner].after < beat) ++cursor.corner;
    step.latest = latestBefore[cursor.corner];
    const long reversal = reversalBefore[cursor.corner];
    if (reversal >= 0) step.reversal = &reversals[static_cast<size_t>(reversal)];
    step.warped = inside(warps, cursor.warp, beat);
    step.faked = inside(fakes, cursor.fake, beat);
    return step;
}

bool BeatTimeline::inside(const std::vector<Span>& spans, size_t& at, double beat) {
    while (at < spans.size() && spans[at].end - SimfileBeatTolerance <= beat) ++at;
    return at < spans.size() && spans[at].start - SimfileBeatTolerance <= beat;
}

std::vector<ScrollTimeline::Stretch> BeatTimeline::scrollStretches() const {
    std::vector<ScrollTimeline::Stretch> out;
    if (points.empty()) return out;
    // Every pause by its written beat with its own length; on one beat the
    // delays come first, as a step on it waits for them and not for the stop.
    struct Jump {
        double beat, length;
    };
    std::vector<Jump> jumps;
    jumps.reserve(delays.size() + stops.size());
    for (const std::vector<Pause>* list : {&delays, &stops}) {
        double before = 0;
        for (const Pause& pause : *list) {
            jumps.push_back({pause.written, pause.total - before});
            before = pause.total;
        }
    }
    std::stable_sort(jumps.begin(), jumps.end(), [](const Jump& a, const Jump& b) { return a.beat < b.beat; });

    // The song reaches each beat at the latest time any earlier beat lies
    // at: a stretch starts where the line of time first rises past it.
    double latest = -std::numeric_limits<double>::infinity();
    double reached = 0;  // the beat the last stretch ends on
    auto rise = [&](double beat, double time, double msPerBeat, double endBeat) {
        if (!(msPerBeat > 0)) return;  // a warp, or time running back
        const double endTime = time + (endBeat - beat) * msPerBeat;
        if (!(endTime > latest)) return;
        const double from = time >= latest ? beat : beat + (latest - time) / msPerBeat;
        out.push_back({std::max(time, latest), from, 1 / msPerBeat});
        latest = endTime;
        reached = endBeat;
    };
    auto stand = [&](double beat, double before, double after) {
        if (!(after > latest)) return;
        out.push_back({std::max(before, latest), beat, 0});
        latest = after;
        reached = beat;
    };
    double beat = jumps.empty() ? 0 : std::min(0.0, jumps.front().beat);
    double time = origin + paceTime(beat);
    size_t point = 0, jump = 0;
    while (point + 1 < points.size() || jump < jumps.size()) {
        const double msPerBeat = beat < points.front().beat ? points.front().msPerBeat : points[point].msPerBeat;
        const bool pace = point + 1 < points.size() && (jump == jumps.size() || points[point + 1].beat <= jumps[jump].beat);
        const double next = pace ? points[point + 1].beat : jumps[jump].beat;
        rise(beat, time, msPerBeat, next);
        time += (next - beat) * msPerBeat;
        beat = next;
        if (pace) {
            ++point;
        } else {
            stand(beat, time, time + jumps[jump].length);
            time += jumps[jump].length;
            ++jump;
        }
    }
    const double msPerBeat = beat < points.front().beat ? points.front().msPerBeat : points[point].msPerBeat;
    rise(beat, time, msPerBeat, std::numeric_limits<double>::infinity());
    // Time never rises past the end again: the song stands where it got to.
    if (!(msPerBeat > 0) || out.empty()) out.push_back({std::max(time, latest), reached, 0});
    return out;
}
