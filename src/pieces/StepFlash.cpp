/*
 * Steps through the frames once and hides after the last; start replays them.
 */
#include "StepFlash.h"

void StepFlash::start() {
    shown = 1;
    setFrame(0);
}

bool StepFlash::advanceFrame() {
    if (frameIndex + 1 < static_cast<int>(frames.size())) {
        setFrame(frameIndex + 1);
    } else {
        shown = 0;
    }
    return true;
}
