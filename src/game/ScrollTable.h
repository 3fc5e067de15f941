// Pixels from the pads for a distance in whole song milliseconds,
// truncateToInt(ms * pixelsPerMs), looked up for the distances an object on
// screen can have: the product costs library calls on the handheld, and
// every arrow and hold piece asks it every frame.
#pragma once

#include <cstdint>
#include <vector>

class ScrollTable {
public:
    // Fills the table for distances of up to reachMs either way (at most MaxReach).
    void build(double pixelsPerMs, double reachMs);
    int offset(int ms) const;

    static constexpr int MaxReach = 4096;

private:
    double pixelsPerMs = 0;
    int32_t first = 0;             // the distance of entry 0
    std::vector<int32_t> offsets;  // one per whole millisecond from first on
};
