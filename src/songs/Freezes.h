// Freezes of a step file ("#FREEZE:"): the beat stands still for a while at
// a position, and every step after it comes that much later.
#pragma once

#include <string>
#include <vector>

struct Freeze {
    double beat;    // position in beats from the chart origin
    double length;  // milliseconds
};

// Appends the entries of a "#FREEZE:" value ("beat=milliseconds" separated
// by "," and ended by ";", the beat in sixteenth notes) to freezes. Returns
// how many entries were dropped as invalid: no "=", a beat or length that is
// no finite number, a negative length, or no "," or ";" after it on the line.
int readFreezes(std::vector<Freeze>& freezes, const std::string& value);

// Milliseconds that the freezes add to a step at beat: the lengths of every
// freeze whose beat lies before it (a freeze on the step's own beat comes
// after that step).
double freezeDelay(const std::vector<Freeze>& freezes, double beat);
