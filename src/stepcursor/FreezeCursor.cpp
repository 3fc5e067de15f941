#include "FreezeCursor.h"

#include <algorithm>
#include <iterator>

namespace {
// Positions that a lookup walks before it searches instead: from one step
// to the next the cursor passes few freezes.
constexpr int WalkLimit = 4;
}  // namespace

void FreezeCursor::clear() {
    blocks.clear();
    indexed = 0;
}

void FreezeCursor::sumUp(Block& block) {
    block.totals.resize(block.entries.size() + 1);
    block.totals[0] = 0;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        block.totals[i + 1] = block.totals[i] + block.entries[i].length;
    }
    block.position = 0;
}

void FreezeCursor::takeIn(const std::vector<Freeze>& freezes) {
    if (indexed > freezes.size()) clear();  // the list was emptied behind the cursor's back
    if (indexed == freezes.size()) return;
    const auto startsEarlier = [](const Entry& a, const Entry& b) { return a.start < b.start; };
    Block block;
    block.entries.reserve(freezes.size() - indexed);
    for (; indexed < freezes.size(); ++indexed) {
        block.entries.push_back({freezes[indexed].beat + SameBeatTolerance, freezes[indexed].length});
    }
    // Stable, and the older block first when merging: freezes on one beat
    // keep their file order, so a list in beat order adds up its lengths
    // exactly as a walk through the file would.
    std::stable_sort(block.entries.begin(), block.entries.end(), startsEarlier);
    while (!blocks.empty() && blocks.back().entries.size() <= block.entries.size()) {
        const std::vector<Entry>& older = blocks.back().entries;
        std::vector<Entry> merged;
        merged.reserve(older.size() + block.entries.size());
        std::merge(older.begin(), older.end(), block.entries.begin(), block.entries.end(),
                   std::back_inserter(merged), startsEarlier);
        block.entries = std::move(merged);
        blocks.pop_back();
    }
    sumUp(block);
    blocks.push_back(std::move(block));
}

size_t FreezeCursor::moveTo(Block& block, double beat) {
    size_t& p = block.position;
    const std::vector<Entry>& entries = block.entries;
    for (int walked = 0; walked < WalkLimit; ++walked) {
        if (p < entries.size() && entries[p].start < beat) {
            ++p;
        } else if (p > 0 && !(entries[p - 1].start < beat)) {
            --p;
        } else {
            return p;
        }
    }
    p = static_cast<size_t>(std::lower_bound(entries.begin(), entries.end(), beat,
                                             [](const Entry& e, double b) { return e.start < b; }) -
                            entries.begin());
    return p;
}

double FreezeCursor::findDelay(double beat, const std::vector<Freeze>& freezes) {
    takeIn(freezes);
    double delay = 0;
    for (Block& block : blocks) delay += block.totals[moveTo(block, beat)];
    return delay;
}
