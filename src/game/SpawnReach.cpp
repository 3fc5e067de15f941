#include "SpawnReach.h"

#include <algorithm>
#include <deque>

void SpawnReach::build(const std::vector<double>& times, const std::vector<ScrollPosition>& positions) {
    own = positions;
    const size_t count = std::min(times.size(), positions.size());
    own.resize(count);
    lowest.assign(count, 0);
    highest.assign(count, 0);
    // Two sliding windows over the steps due within ReachMs of each one:
    // their fronts hold the lowest and the highest position.
    std::deque<size_t> low, high;
    size_t next = 0;
    for (size_t step = 0; step < count; ++step) {
        const double until = times[step] + ReachMs;
        if (next <= step) next = step;
        while (next < count && (next == step || times[next] <= until)) {
            while (!low.empty() && own[low.back()] >= own[next]) low.pop_back();
            while (!high.empty() && own[high.back()] <= own[next]) high.pop_back();
            low.push_back(next);
            high.push_back(next);
            ++next;
        }
        while (low.front() < step) low.pop_front();
        while (high.front() < step) high.pop_front();
        lowest[step] = own[low.front()];
        highest[step] = own[high.front()];
    }
}

bool SpawnReach::mayShow(size_t step, const ScrollFrame& frame, int32_t msAhead, int nearest, int farthest) const {
    if (step >= own.size()) return false;
    // Offsets rise or fall with the position (never both in one frame), and
    // with the time at a constant speed: the two ends bound every step between.
    const int a = frame.offset(lowest[step], msAhead), b = frame.offset(highest[step], msAhead);
    return std::min(a, b) <= farthest && std::max(a, b) >= nearest;
}
