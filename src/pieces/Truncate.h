// Truncation of song times toward zero, kept inside the int range so that
// absurd times from a damaged step file stay harmless.
#pragma once

#include <climits>
#include <cmath>

inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
