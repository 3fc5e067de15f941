#include "SceneEvents.h"

#include "ConsoleButtons.h"
#include "Presentation.h"

#include <vector>

namespace {
LeaveHandler leaveHandler = nullptr;
ConsoleButtons consoleButtons;
std::vector<ButtonChange> buttonChanges;  // reused: a poll allocates nothing
}

bool openConsoleButtons(const char* path) {
    buttonChanges.reserve(ConsoleButtonCount);
    return consoleButtons.open(path);
}

void closeConsoleButtons() { consoleButtons.close(); }

void pollConsoleButtons(uint32_t now) {
    if (!consoleButtons.isOpen()) return;
    buttonChanges.clear();
    consoleButtons.poll(now, buttonChanges);
    for (const ButtonChange& change : buttonChanges) {
        SDL_Event event{};
        event.type = change.down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.which = ConsoleJoystick;
        event.jbutton.button = change.button;
        event.jbutton.state = change.down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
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
