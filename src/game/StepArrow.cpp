/*
 * Wraps the running animation step into an arrow's frames.
 */
#include "StepArrow.h"

void StepArrow::setFrame(int n) {
    const int count = static_cast<int>(frames.size());
    // With no frames, % would divide by zero.
    KivObject::setFrame(count > 0 ? (frameOffset + n) % count : 0);
}
