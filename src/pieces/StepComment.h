// The judgement text: shown by each judgement, hidden a second later.
#pragma once

#include "framework/StepItem.h"

// How long a judgement stays on the screen, in milliseconds.
constexpr uint16_t CommentShowTime = 1000;

class StepComment : public StepItem {
public:
    StepComment() {
        kind = KindComment;
        frameDelay = CommentShowTime;
    }
    bool advanceFrame() override;
    void setFrame(int n) override;
};
