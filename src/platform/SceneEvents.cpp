#include "SceneEvents.h"

#include "Presentation.h"

#include <deque>

namespace {

struct TakenEvent {
    SDL_Event event;
    uint32_t at;
};

// As SDL's own queue, it keeps a bounded number of events: a scene that
// never looks drops the newest, never the memory.
constexpr size_t MostTakenEvents = 1024;

std::deque<TakenEvent>& taken() {
    static std::deque<TakenEvent> queue;
    return queue;
}

LeaveHandler leaveHandler = nullptr;

}  // namespace

void takeSceneEvents(uint32_t at) {
    SDL_Event event;
    // SDL_PeepEvents does not pump again: the caller has, once.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        if (presentationTakesEvent(event)) continue;
        if (taken().size() < MostTakenEvents) taken().push_back({event, at});
    }
}

int nextSceneEvent(SDL_Event* event, uint32_t* at) {
    if (taken().empty()) return 0;
    *event = taken().front().event;
    if (at) *at = taken().front().at;
    taken().pop_front();
    return 1;
}

void clearSceneEvents() { taken().clear(); }

void setLeaveHandler(LeaveHandler handler) { leaveHandler = handler; }

void requestLeave() {
    if (leaveHandler) leaveHandler();
}
