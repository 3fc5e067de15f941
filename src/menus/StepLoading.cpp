#include "StepLoading.h"

#include "framework/KivSurface.h"
#include "game/StepGame.h"

bool StepLoading::init() {
    if (!KivMain::init()) return false;
    framesShown = 0;
    auto* picture = new KivSurface;
    picture->load("./res/loading.bmp");
    setBackground(picture);
    return true;
}

bool StepLoading::update() {
    if (framesShown > 0) {
        running = false;
        new StepGame;
    }
    ++framesShown;
    return true;
}
