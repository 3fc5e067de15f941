#include "SongMark.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Truncate.h"

namespace {

constexpr double ComparisonLimit = 1099511627776.0;  // 2^40 ms: far beyond any int32 clock
constexpr double DistanceLimit = 2147483648.0;       // 2^31 ms
// A difference below 2^32 rounds by at most 2^-22 ms; fractions nearer than
// this to a whole millisecond take the double path.
constexpr double ClosestFraction = 1.0 / 1048576;  // 2^-20

int64_t clamped(double ms) {
    return static_cast<int64_t>(std::clamp(ms, -ComparisonLimit, ComparisonLimit));
}

}  // namespace

SongMark::SongMark(double ms) : value(ms) {
    unordered = std::isnan(ms);
    if (unordered) {
        wholeDistance = false;
        return;
    }
    floorMs = clamped(std::floor(ms));
    ceiling = clamped(std::ceil(ms));
    const double fraction = std::isfinite(ms) ? ms - std::floor(ms) : 0;
    wholeDistance = std::isfinite(ms) && std::fabs(ms) < DistanceLimit &&
                    (fraction == 0 || (fraction >= ClosestFraction && fraction <= 1 - ClosestFraction));
}

int SongMark::distanceFrom(int32_t now) const {
    if (!wholeDistance) return truncateToInt(value - now);
    // A whole time: the difference itself. Otherwise it lies strictly
    // between two whole numbers, and truncating goes toward zero.
    const int64_t distance = floorMs == ceiling ? floorMs - now
                             : floorMs >= now   ? floorMs - now
                                                : ceiling - now;
    return static_cast<int>(std::clamp<int64_t>(distance, INT_MIN, INT_MAX));
}
