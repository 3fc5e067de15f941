#include "TempoChangeCursor.h"

#include <algorithm>

namespace {
// A change takes effect this close to its beat: steps of a sixth of a beat
// add up with rounding error.
constexpr double Tolerance = 1e-6;
}  // namespace

void TempoChangeCursor::clear() {
    lastAtBeat.clear();
    indexed = 0;
    rewind();
}

void TempoChangeCursor::takeIn(const std::vector<TempoChange>& changes) {
    if (indexed == changes.size()) return;
    if (indexed > changes.size()) {
        // The list was emptied behind the cursor's back: index it anew.
        lastAtBeat.clear();
        indexed = 0;
    }
    for (; indexed < changes.size(); ++indexed) {
        const double beat = changes[indexed].beat;
        // Changes closer together than the tolerance count as one beat, where
        // the last one wins; so no step ever has more than two to choose from.
        auto near = lastAtBeat.lower_bound(beat - Tolerance);
        if (near != lastAtBeat.end() && near->first <= beat + Tolerance) {
            near->second = indexed;
        } else {
            lastAtBeat.emplace_hint(near, beat, indexed);
        }
    }
    position = lastAtBeat.upper_bound(positionBeat + Tolerance);
}

void TempoChangeCursor::rewind() {
    position = lastAtBeat.begin();
    positionBeat = -std::numeric_limits<double>::infinity();
}

void TempoChangeCursor::moveTo(double beat, const std::vector<TempoChange>& changes) {
    takeIn(changes);
    position = lastAtBeat.upper_bound(beat + Tolerance);
    positionBeat = beat;
}

size_t TempoChangeCursor::findNext(double beat, const std::vector<TempoChange>& changes) {
    takeIn(changes);
    if (position == lastAtBeat.end() || position->first > beat + Tolerance) {
        positionBeat = beat;
        return None;
    }
    // Passed: a list taken in later puts the position after it, not before.
    positionBeat = position->first;
    return (position++)->second;
}
