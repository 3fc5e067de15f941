/*
 * Precomputes truncated pixel offsets for a symmetric span of whole milliseconds and computes
 * those outside it on demand, so the span never changes an answer.
 */
#include "ScrollTable.h"

#include <cmath>

#include "Truncate.h"

void ScrollTable::build(double scale, double reachMs) {
    pixelsPerMs = scale;
    offsets.clear();
    // Negated so that a NaN reach also stops here, with the table empty.
    if (!(reachMs >= 0)) return;
    const int reach = reachMs < MaxReach ? static_cast<int>(std::ceil(reachMs)) : MaxReach;
    first = -reach;
    for (int ms = -reach; ms <= reach; ++ms) offsets.push_back(truncateToInt(ms * pixelsPerMs));
}

int ScrollTable::offset(int ms) const {
    const int64_t index = static_cast<int64_t>(ms) - first;
    if (index >= 0 && index < static_cast<int64_t>(offsets.size()))
        return offsets[static_cast<size_t>(index)];
    return truncateToInt(ms * pixelsPerMs);
}
