// One entry of a step file's tempo-change list.
#pragma once

struct TempoChange {
    double beat;  // position in beats
    double bpm;   // the new tempo
};
