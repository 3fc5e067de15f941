// A scrolling mine: it moves and animates like a tap arrow, but is never
// pressed; holding its panel when it reaches the pads sets it off.
#pragma once

#include "StepArrow.h"

class StepMine : public StepArrow {
public:
    StepMine() { kind = KindMine; }

    uint8_t crossed = 0;  // it has reached the pads (and gone off or been avoided)
};
