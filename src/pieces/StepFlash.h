// The flash of a mine going off over its pad: its frames once, then hidden
// until the next mine of that lane.
#pragma once

#include "framework/StepItem.h"

// Milliseconds each frame of the flash is shown.
constexpr uint16_t FlashFrameMs = 50;

class StepFlash : public StepItem {
public:
    StepFlash() {
        kind = KindFlash;
        frameDelay = FlashFrameMs;
    }
    // Shows the first frame; the render pass steps through the rest.
    void start();
    bool advanceFrame() override;
};
