// SDL's event queue as the scenes see it, each event dated by the clock at
// the moment it was taken from SDL, the console's own buttons that feed it,
// and the machine's request to leave the program (the desktop window's
// close button, Ctrl+C, SIGTERM, SIGHUP when the terminal closes, SIGQUIT).
#pragma once

#include <SDL/SDL.h>
#include <cstdint>

// The joystick number the console's own buttons are given as.
constexpr uint8_t ConsoleJoystick = 0;

// Opens the console's button device (see ConsoleButtons); false when there
// is none, and the buttons are then SDL's joysticks alone.
bool openConsoleButtons(const char* path);
void closeConsoleButtons();
// One read of the console's buttons, if open: each change is queued as the
// joystick button event the scenes take (SDL_JOYBUTTONDOWN or UP of
// ConsoleJoystick), in the order read. now (ms, the platform clock) dates
// the changes; SDL 1.2's events carry no time, so this is where a press's
// arrival time is known. Called by the event pump, as often as it likes.
void pollConsoleButtons(uint32_t now);

// Moves every event waiting in SDL's queue (pumped already) into the
// scenes' queue, dated at; events the presentation keeps for itself are
// handled here and passed over.
void takeSceneEvents(uint32_t at);
// The oldest event taken and not yet handed out: 1 and fills event (and at,
// when given, with the time it was taken), else 0.
int nextSceneEvent(SDL_Event* event, uint32_t* at);
// Forgets every event taken and not yet handed out.
void clearSceneEvents();

using LeaveHandler = void (*)();
// The entry point's answer to a request to leave; none by default. While
// one is set, SIGHUP and SIGQUIT come as SDL's quit event, as SDL makes
// SIGINT and SIGTERM come (unless they were ignored when it was set).
void setLeaveHandler(LeaveHandler handler);
// Called by the presentation when the machine asks the program to leave.
void requestLeave();
