/*
 * Advancing swaps frames within a pair: 0 with 1, 2 with 3.
 */
#include "StepPad.h"

bool StepPad::advanceFrame() {
    setFrame(frameIndex % 2 != 0 ? frameIndex - 1 : frameIndex + 1);
    return true;
}

void StepPad::handleInput(CommandRecord*) {
    if (heldFlag) *heldFlag = 1;
}
