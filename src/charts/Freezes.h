// Freezes of a step file ("#FREEZE:"): the beat stands still for a while at
// a position, and every step after it comes that much later (earlier for a
// negative one).
#pragma once

#include <string>
#include <vector>

// A step this close to a freeze's beat lies on it (and so comes before it):
// steps of a sixth of a beat add up with rounding error, and packs write
// freezes on triplets with three decimals ("840.667" for 210 1/6 beats).
constexpr double SameBeatTolerance = 0.001;

struct Freeze {
    double beat;    // position in beats from the chart origin
    double length;  // milliseconds; below 0, time runs back
};

// Appends the entries of a "#FREEZE:" value ("beat=milliseconds" separated
// by "," and ended by ";", the beat in sixteenth notes) to freezes. Returns
// how many entries were dropped as invalid: no "=", a beat or length that is
// no finite number, or no "," or ";" after it on the line.
int readFreezes(std::vector<Freeze>& freezes, const std::string& value);
