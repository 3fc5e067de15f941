// Finds the tempo change due at the reader's cursor without walking the
// whole list at every step: the changes ordered by beat, and a position
// among them that moves forward with the cursor. The changes are indexed
// when the cursor first needs them, so a header-only read builds nothing.
#pragma once

#include "TempoChange.h"

#include <cstddef>
#include <limits>
#include <map>
#include <vector>

class TempoChangeCursor {
public:
    static constexpr size_t None = std::numeric_limits<size_t>::max();

    void clear();
    // Back to before every change, as at a chart's origin.
    void rewind();
    // Puts the position at beat, forward or back. changes is the song's
    // list in file order; entries appended since the last call are taken in.
    void moveTo(double beat, const std::vector<TempoChange>& changes);
    // The index of the change due at beat, the last in file order when
    // several are, or None. Beats only move forward between calls.
    size_t dueAt(double beat, const std::vector<TempoChange>& changes) {
        // Most steps of most charts have no change left ahead of them.
        if (indexed == changes.size() && position == lastAtBeat.end()) {
            positionBeat = beat;
            return None;
        }
        return findDue(beat, changes);
    }

private:
    void takeIn(const std::vector<TempoChange>& changes);
    size_t findDue(double beat, const std::vector<TempoChange>& changes);

    std::map<double, size_t> lastAtBeat;  // beat -> index of its last change; keys apart by more than the tolerance
    size_t indexed = 0;                   // changes taken into lastAtBeat
    std::map<double, size_t>::const_iterator position = lastAtBeat.end();  // first change not passed
    double positionBeat = -std::numeric_limits<double>::infinity();
};
