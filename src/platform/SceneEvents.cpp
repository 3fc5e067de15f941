/*
 * Passes SDL events on to the scenes and keeps one leave handler; without it, a leave request does
 * nothing.
 */
#include "SceneEvents.h"

#include "Presentation.h"

namespace {
LeaveHandler leaveHandler = nullptr;
}

int pollSceneEvent(SDL_Event* event) {
    while (SDL_PollEvent(event)) {
        if (!presentationTakesEvent(*event)) return 1;
    }
    return 0;
}

void setLeaveHandler(LeaveHandler handler) { leaveHandler = handler; }

void requestLeave() {
    if (leaveHandler) leaveHandler();
}
