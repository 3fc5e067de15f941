// The two standard button maps that ship with the game.
#pragma once

#include <vector>

#include "framework/CommandRecord.h"

std::vector<CommandRecord> gameCommands();
std::vector<CommandRecord> menuCommands();

// The button the game map binds to a Direction's pad (1 to 4).
uint8_t gameButton(int direction);
