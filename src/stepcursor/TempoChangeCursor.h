// Walks the tempo changes a step of the reader's cursor crosses, without
// looking at the whole list at every step: the changes ordered by beat, and
// a position among them that moves forward with the cursor. The changes are
// indexed when the cursor first needs them, so a header-only read builds
// nothing.
#pragma once

#include "charts/TempoChange.h"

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
    // Puts the position just past the changes at beat or before it, forward
    // or back: as if the cursor had stepped there. changes is the song's
    // list in file order; entries appended since the last call are taken in.
    void moveTo(double beat, const std::vector<TempoChange>& changes);
    // The next change not yet passed that lies at beat or before it, which
    // is then passed; None when there is none. Called until None, it gives
    // every change a step to beat crosses, in beat order (of changes on one
    // beat only the last in file order). Beats only move forward between
    // calls.
    size_t nextUpTo(double beat, const std::vector<TempoChange>& changes) {
        // Most steps of most charts have no change left ahead of them.
        if (indexed == changes.size() && position == lastAtBeat.end()) {
            positionBeat = beat;
            return None;
        }
        return findNext(beat, changes);
    }

private:
    void takeIn(const std::vector<TempoChange>& changes);
    size_t findNext(double beat, const std::vector<TempoChange>& changes);

    std::map<double, size_t> lastAtBeat;  // beat -> index of its last change; keys apart by more than the tolerance
    size_t indexed = 0;                   // changes taken into lastAtBeat
    std::map<double, size_t>::const_iterator position = lastAtBeat.end();  // first change not passed
    double positionBeat = -std::numeric_limits<double>::infinity();       // changes up to here are passed
};
