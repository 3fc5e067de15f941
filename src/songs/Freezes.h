// Freezes of a step file ("#FREEZE:"): the beat stands still for a while at
// a position, and every step after it comes that much later.
#pragma once

#include <string>
#include <vector>

// Steps of a sixth of a beat add up with rounding error: a step this close
// to a freeze's beat lies on it.
constexpr double SameBeatTolerance = 1e-6;

struct Freeze {
    double beat;    // position in beats from the chart origin
    double length;  // milliseconds
};

// Appends the entries of a "#FREEZE:" value ("beat=milliseconds" separated
// by "," and ended by ";", the beat in sixteenth notes) to freezes. Returns
// how many entries were dropped as invalid: no "=", a beat or length that is
// no finite number, a negative length, or no "," or ";" after it on the line.
int readFreezes(std::vector<Freeze>& freezes, const std::string& value);
