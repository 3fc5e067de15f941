// A scrolling tap arrow; its frame is the shared animation step shifted by
// its own offset (which tells the step's rhythm).
#pragma once

#include "SongMark.h"
#include "framework/StepItem.h"

class StepArrow : public StepItem {
public:
    StepArrow() { kind = KindArrow; }
    // Shows frame (frameOffset + n) modulo the frame count.
    void setFrame(int n) override;

    // Sets the time at which the arrow is due and its whole-number forms.
    void setTime(double ms) {
        time = ms;
        mark = SongMark(ms);
    }

    double time = 0;  // song milliseconds at which the arrow is due
    SongMark mark;    // time, for the per-frame questions
    uint8_t frameOffset = 0;
    int32_t direction = 0;
    uint8_t missed = 0;
};
