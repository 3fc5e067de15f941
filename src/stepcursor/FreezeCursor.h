// Finds the milliseconds the freezes add to a step without walking every
// freeze at every step: the freezes ordered by beat with running totals of
// their lengths, and a position among them that follows the reader's cursor.
#pragma once

#include "charts/Freezes.h"

#include <cstddef>
#include <vector>

class FreezeCursor {
public:
    void clear();
    // Milliseconds the freezes add to a step at beat: the lengths of every
    // freeze whose beat lies before it (a freeze on the step's own beat
    // comes after that step). freezes is the song's list in file order;
    // entries appended since the last call are taken in. Beats may move
    // either way between calls; small moves are cheapest.
    double delayAt(double beat, const std::vector<Freeze>& freezes) {
        if (indexed == freezes.size() && blocks.empty()) return 0;
        return findDelay(beat, freezes);
    }

private:
    struct Entry {
        double start;   // the freeze's beat plus the same-beat tolerance
        double length;  // milliseconds
    };
    // Freezes ordered by start; totals[i] is the lengths of the first i added up.
    struct Block {
        std::vector<Entry> entries;
        std::vector<double> totals;
        size_t position = 0;  // entries that start before the last beat looked up
    };

    void takeIn(const std::vector<Freeze>& freezes);
    double findDelay(double beat, const std::vector<Freeze>& freezes);
    static void sumUp(Block& block);
    static size_t moveTo(Block& block, double beat);

    // Freezes read after steps were timed (a "#FREEZE:" line between note
    // lines) come in as a block of their own; blocks of like size are
    // merged, so every freeze is merged only a logarithmic number of times.
    std::vector<Block> blocks;  // oldest first, each at least as large as the next
    size_t indexed = 0;         // freezes taken into blocks
};
