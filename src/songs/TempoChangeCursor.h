// Finds the tempo change due at the reader's cursor without walking the
// whole list at every step: the changes ordered by beat, and a position
// among them that moves forward with the cursor.
#pragma once

#include <cstddef>
#include <limits>
#include <map>

class TempoChangeCursor {
public:
    static constexpr size_t None = std::numeric_limits<size_t>::max();

    void clear();
    // Adds the change at `index` of the song's list (file order) at a beat.
    void add(double beat, size_t index);
    // Back to before every change, as at a chart's origin.
    void rewind();
    // Puts the position at beat, forward or back.
    void moveTo(double beat);
    // The index of the change due at beat, the last in file order when
    // several are, or None. Beats only move forward between calls.
    size_t dueAt(double beat);

private:
    std::map<double, size_t> lastAtBeat;  // beat -> index of its last change; keys apart by more than the tolerance
    std::map<double, size_t>::const_iterator position = lastAtBeat.end();  // first change not passed
    double positionBeat = -std::numeric_limits<double>::infinity();
};
