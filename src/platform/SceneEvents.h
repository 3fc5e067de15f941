// SDL's event queue as the scenes see it, each event dated by the clock at
// the moment it was taken from SDL, and the machine's request to leave the
// program (the desktop window's close button, Ctrl+C, SIGTERM).
#pragma once

#include <SDL/SDL.h>
#include <cstdint>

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
// The entry point's answer to a request to leave; none by default.
void setLeaveHandler(LeaveHandler handler);
// Called by the presentation when the machine asks the program to leave.
void requestLeave();
