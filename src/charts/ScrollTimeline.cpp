#include "ScrollTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beats of scroll a position keeps either way: far beyond any song, and
// with the differences of two positions still inside a ScrollPosition.
constexpr double PositionReach = 1e12;
// A factor beyond this either way is held there: no chart means more, and
// the products of the positions stay finite.
constexpr double FactorReach = 1e6;

double heldPosition(double beats) {
    if (std::isnan(beats)) return 0;
    return std::clamp(beats, -PositionReach, PositionReach);
}

double heldFactor(double factor) {
    if (std::isnan(factor)) return 1;
    return std::clamp(factor, -FactorReach, FactorReach);
}

// Of several entries on one beat the last written wins.
template <typename Entry>
std::vector<Entry> byBeat(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.beat < b.beat; });
    std::vector<Entry> out;
    for (const Entry& entry : entries) {
        if (!std::isfinite(entry.beat)) continue;
        if (!out.empty() && out.back().beat == entry.beat) {
            out.back() = entry;
        } else {
            out.push_back(entry);
        }
    }
    return out;
}

// Moves count (the entries whose key lies at value or before it) to value.
template <typename Entry, typename Key>
void walk(const std::vector<Entry>& entries, size_t& count, double value, Key key) {
    if (count > entries.size()) count = entries.size();
    while (count < entries.size() && key(entries[count]) <= value) ++count;
    while (count > 0 && key(entries[count - 1]) > value) --count;
}

}  // namespace

ScrollPosition scrollPositionOf(double beats) {
    const double units = heldPosition(beats) * ScrollUnitsPerBeat;
    return static_cast<ScrollPosition>(units < 0 ? units - 0.5 : units + 0.5);
}

ScrollTimeline::ScrollTimeline(std::vector<Stretch> given, std::vector<Scroll> scrolls, std::vector<Speed> speeds)
    : stretches(std::move(given)) {
    for (const Scroll& scroll : byBeat(std::move(scrolls))) {
        const double factor = heldFactor(scroll.factor);
        if (factor < 0) forward = false;
        if (knots.empty()) {
            // Before the first factor every beat scrolls one beat.
            knots.push_back({scroll.beat, heldPosition(scroll.beat), factor});
            continue;
        }
        const Knot& last = knots.back();
        knots.push_back({scroll.beat, heldPosition(last.position + (scroll.beat - last.beat) * last.factor), factor});
    }
    for (const Speed& speed : byBeat(std::move(speeds))) {
        const double start = timeOf(speed.beat);
        const double span = speed.span > 0 ? speed.span : 0;
        const double end = speed.seconds ? start + span * 1000 : timeOf(speed.beat + span);
        // From the factor shown as it starts: one still on its way is taken up from where it stands.
        const double from = changes.empty() ? 1 : factorOf(changes.back(), start);
        changes.push_back({start, std::max(end, start), from, heldFactor(speed.factor)});
    }
}

double ScrollTimeline::beatAt(double ms, size_t& at) const {
    if (stretches.empty()) return 0;
    walk(stretches, at, ms, [](const Stretch& s) { return s.time; });
    // Before the first stretch the song comes toward it at its pace.
    const Stretch& stretch = stretches[at == 0 ? 0 : at - 1];
    return stretch.beat + (ms - stretch.time) * stretch.beatsPerMs;
}

double ScrollTimeline::scrollAt(double beat, size_t& at) const {
    walk(knots, at, beat, [](const Knot& k) { return k.beat; });
    if (at == 0) return heldPosition(beat);
    const Knot& knot = knots[at - 1];
    return heldPosition(knot.position + (beat - knot.beat) * knot.factor);
}

double ScrollTimeline::factorOf(const Change& change, double ms) {
    if (!(ms < change.endMs)) return change.to;
    if (ms <= change.startMs) return change.from;
    return change.from + (change.to - change.from) * ((ms - change.startMs) / (change.endMs - change.startMs));
}

double ScrollTimeline::speedAt(double ms, size_t& at) const {
    walk(changes, at, ms, [](const Change& c) { return c.startMs; });
    return at == 0 ? 1 : factorOf(changes[at - 1], ms);
}

ScrollTimeline::Moment ScrollTimeline::at(double ms, Cursor& cursor) const {
    Moment moment;
    moment.beat = beatAt(ms, cursor.stretch);
    moment.position = scrollPositionOf(scrollAt(moment.beat, cursor.scroll));
    moment.speedFactor = speedAt(ms, cursor.speed);
    return moment;
}

ScrollPosition ScrollTimeline::positionOf(double beat) const {
    size_t at = static_cast<size_t>(std::upper_bound(knots.begin(), knots.end(), beat,
                                                     [](double b, const Knot& k) { return b < k.beat; }) -
                                    knots.begin());
    return scrollPositionOf(scrollAt(beat, at));
}

double ScrollTimeline::timeOf(double beat) const {
    if (stretches.empty()) return 0;
    // The first stretch that starts at the beat or past it; the song reaches
    // the beat in the one before, or, jumping over it, as that one starts.
    const auto next = std::lower_bound(stretches.begin(), stretches.end(), beat,
                                       [](const Stretch& s, double b) { return s.beat < b; });
    const Stretch& from = next == stretches.begin() ? *next : *(next - 1);
    double time;
    if (from.beatsPerMs > 0) {
        time = from.time + (beat - from.beat) / from.beatsPerMs;
    } else {
        time = next == stretches.end() ? std::numeric_limits<double>::max() : next->time;
        if (next == stretches.begin()) time = from.time;
    }
    if (next != stretches.end() && next != stretches.begin()) time = std::min(time, next->time);
    return time;
}
