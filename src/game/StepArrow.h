// A scrolling tap arrow; its frame is the shared animation step shifted by
// its own offset (which tells the step's rhythm).
#pragma once

#include "SongMark.h"
#include "Truncate.h"
#include "charts/ScrollTimeline.h"
#include "framework/StepItem.h"

#include <cmath>
#include <cstdint>

class StepArrow : public StepItem {
public:
    StepArrow() { kind = KindArrow; }
    // Shows frame (frameOffset + n) modulo the frame count.
    void setFrame(int n) override;

    // Sets the time at which the arrow is due and its whole-number forms.
    void setTime(double ms) {
        time = ms;
        mark = SongMark(ms);
        // A time that is not a number lies as far from every press as can be.
        wholeTime = std::isnan(ms) ? INT32_MIN : truncateToInt(ms);
    }

    double time = 0;  // song milliseconds at which the arrow is due
    ScrollPosition position = 0;  // its step's scroll position, where it stands at the pads
    SongMark mark;    // time, for the per-frame questions
    int32_t wholeTime = 0;  // time truncated: what a press's error is measured from
    uint8_t frameOffset = 0;
    int32_t direction = 0;
    uint8_t missed = 0;
    // A press has been given to the arrow (the arrows of a jump wait for
    // each other's), at pressedAt song milliseconds.
    uint8_t pressed = 0;
    int32_t pressedAt = 0;
};
