// The loading screen: its picture stays up while the game prepares the song.
#pragma once

#include "framework/KivMain.h"

class StepLoading : public KivMain {
public:
    bool init() override;
    // No input: counts frames and constructs the game on the second.
    bool update() override;

    int32_t framesShown = 0;
};
