// When the steps of a chart, taken in time order, come into view. Through a
// stop, or under a backward scroll, a step can stand on screen long before
// it is due, and a later step nearer than an earlier one; so each step
// keeps the nearest and farthest scroll positions among itself and the
// steps due within ReachMs after it, and is spawned once any of those
// could be within the lanes. Built once for the chart; one frame asks only
// about the next step still to spawn.
#pragma once

#include "charts/ScrollFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SpawnReach {
public:
    // How far ahead in song time a step may be spawned by its position.
    static constexpr double ReachMs = 30000;

    // times and positions of the steps, in the order they spawn.
    void build(const std::vector<double>& times, const std::vector<ScrollPosition>& positions);

    size_t size() const { return own.size(); }
    // The step's own position (0 past the last).
    ScrollPosition position(size_t step) const { return step < own.size() ? own[step] : 0; }
    // Whether step (due msAhead from now), or one due soon after it, stands
    // within the pixels [nearest, farthest] from the pads in frame.
    bool mayShow(size_t step, const ScrollFrame& frame, int32_t msAhead, int nearest, int farthest) const;

private:
    std::vector<ScrollPosition> own, lowest, highest;
};
