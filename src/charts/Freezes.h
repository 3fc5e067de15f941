// Freezes of a step file ("#FREEZE:", read by stepfiles/DwiReader): the
// beat stands still for a while at a position, and every step after it
// comes that much later (earlier for a negative one).
#pragma once

// A step this close to a freeze's beat lies on it (and so comes before it):
// steps of a sixth of a beat add up with rounding error, and packs write
// freezes on triplets with three decimals ("840.667" for 210 1/6 beats).
constexpr double SameBeatTolerance = 0.001;

struct Freeze {
    double beat;    // position in beats from the chart origin
    double length;  // milliseconds; below 0, time runs back
};
