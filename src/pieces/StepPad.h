// A receptor pad: blinks on the half beat and marks its direction held
// when a command for it arrives.
#pragma once

#include "framework/StepItem.h"

class StepPad : public StepItem {
public:
    StepPad() { kind = KindPad; }
    bool advanceFrame() override;
    void handleInput(CommandRecord* command) override;

    uint8_t* heldFlag = nullptr;  // not owned: the game's held entry of this direction
    int32_t direction = 0;
};
