#include "SceneEvents.h"

#include "ConsoleButtons.h"
#include "Presentation.h"

#include <csignal>
#include <vector>

namespace {
LeaveHandler leaveHandler = nullptr;
ConsoleButtons consoleButtons;
std::vector<ButtonChange> buttonChanges;  // reused: a poll allocates nothing

// The signals that would otherwise end the program on the spot, losing
// the volume: the terminal closing (SIGHUP) and Ctrl+\ (SIGQUIT).
const int LeaveSignals[] = {SIGHUP, SIGQUIT};
volatile sig_atomic_t leaveSignalled = 0;
bool caught[sizeof LeaveSignals / sizeof LeaveSignals[0]] = {};

void noteLeaveSignal(int) { leaveSignalled = 1; }

void catchLeaveSignals(bool on) {
    for (size_t i = 0; i < sizeof LeaveSignals / sizeof LeaveSignals[0]; ++i) {
        struct sigaction action {};
        if (on && !caught[i]) {
            // A signal ignored by whoever started the program (nohup) stays ignored.
            if (sigaction(LeaveSignals[i], nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
            action.sa_handler = noteLeaveSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            caught[i] = sigaction(LeaveSignals[i], &action, nullptr) == 0;
        } else if (!on && caught[i]) {
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            sigaction(LeaveSignals[i], &action, nullptr);
            caught[i] = false;
        }
    }
}
}  // namespace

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
    if (leaveSignalled) {
        leaveSignalled = 0;
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        event->quit.type = SDL_QUIT;
        if (!presentationTakesEvent(*event)) return 1;
    }
    while (SDL_PollEvent(event)) {
        if (!presentationTakesEvent(*event)) return 1;
    }
    return 0;
}

void setLeaveHandler(LeaveHandler handler) {
    leaveHandler = handler;
    leaveSignalled = 0;
    catchLeaveSignals(handler != nullptr);
}

void requestLeave() {
    if (leaveHandler) leaveHandler();
}
