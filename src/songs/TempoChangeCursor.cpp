#include "TempoChangeCursor.h"

#include <algorithm>

namespace {
// A change takes effect this close to its beat: steps of a sixth of a beat
// add up with rounding error.
constexpr double Tolerance = 1e-6;
}  // namespace

void TempoChangeCursor::clear() {
    lastAtBeat.clear();
    rewind();
}

void TempoChangeCursor::add(double beat, size_t index) {
    // Changes closer together than the tolerance count as one beat, where
    // the last one wins; so no step ever has more than two to choose from.
    auto near = lastAtBeat.lower_bound(beat - Tolerance);
    if (near != lastAtBeat.end() && near->first <= beat + Tolerance) {
        near->second = index;
    } else {
        lastAtBeat.emplace_hint(near, beat, index);
    }
    moveTo(positionBeat);
}

void TempoChangeCursor::rewind() {
    position = lastAtBeat.begin();
    positionBeat = -std::numeric_limits<double>::infinity();
}

void TempoChangeCursor::moveTo(double beat) {
    position = lastAtBeat.lower_bound(beat - Tolerance);
    positionBeat = beat;
}

size_t TempoChangeCursor::dueAt(double beat) {
    while (position != lastAtBeat.end() && position->first < beat - Tolerance) ++position;
    positionBeat = beat;
    size_t due = None;
    for (auto it = position; it != lastAtBeat.end() && it->first <= beat + Tolerance; ++it) {
        due = due == None ? it->second : std::max(due, it->second);
    }
    return due;
}
