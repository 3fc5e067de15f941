#include "SceneEvents.h"

#include "ConsoleButtons.h"
#include "Presentation.h"

#include <csignal>
#include <deque>
#include <vector>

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

// Queues the event for the scenes unless the presentation keeps it.
void takeEvent(const SDL_Event& event, uint32_t at) {
    if (presentationTakesEvent(event)) return;
    if (taken().size() < MostTakenEvents) taken().push_back({event, at});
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

void takeSceneEvents(uint32_t at) {
    if (leaveSignalled) {
        leaveSignalled = 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        quit.quit.type = SDL_QUIT;
        takeEvent(quit, at);
    }
    SDL_Event event;
    // SDL_PeepEvents does not pump again: the caller has, once.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) takeEvent(event, at);
}

int nextSceneEvent(SDL_Event* event, uint32_t* at) {
    if (taken().empty()) return 0;
    *event = taken().front().event;
    if (at) *at = taken().front().at;
    taken().pop_front();
    return 1;
}

void clearSceneEvents() { taken().clear(); }

void setLeaveHandler(LeaveHandler handler) {
    leaveHandler = handler;
    leaveSignalled = 0;
    catchLeaveSignals(handler != nullptr);
}

void requestLeave() {
    if (leaveHandler) leaveHandler();
}
