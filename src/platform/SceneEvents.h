// SDL's event queue as the scenes see it, and the machine's request to
// leave the program (the desktop window's close button, Ctrl+C, SIGTERM,
// SIGHUP when the terminal closes, SIGQUIT).
#pragma once

#include <SDL/SDL.h>

// SDL_PollEvent, except that events the presentation keeps for itself are
// passed over: 1 and fills event when one for the scenes was waiting, else 0.
int pollSceneEvent(SDL_Event* event);

using LeaveHandler = void (*)();
// The entry point's answer to a request to leave; none by default. While
// one is set, SIGHUP and SIGQUIT come as SDL's quit event, as SDL makes
// SIGINT and SIGTERM come (unless they were ignored when it was set).
void setLeaveHandler(LeaveHandler handler);
// Called by the presentation when the machine asks the program to leave.
void requestLeave();
