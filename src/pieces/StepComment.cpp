/*
 * Setting a frame shows the text and restarts its delay; advancing hides it.
 */
#include "StepComment.h"

#include "platform/Platform.h"

bool StepComment::advanceFrame() {
    shown = 0;
    return true;
}

void StepComment::setFrame(int n) {
    nextFrameTime = ticks() + frameDelay;
    shown = 1;
    SceneObject::setFrame(n);
}
