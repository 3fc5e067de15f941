#include "StepArrow.h"

void StepArrow::setFrame(int n) {
    const int count = static_cast<int>(frames.size());
    // Offset and step are both below the count in play: a compare does.
    const int k = frameOffset + n;
    SceneObject::setFrame(count > 0 ? (k >= 0 && k < count ? k : k % count) : 0);
}
