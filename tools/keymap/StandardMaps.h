// The two standard button maps that ship with the game.
#pragma once

#include "framework/CommandRecord.h"

#include <vector>

std::vector<CommandRecord> gameCommands();
std::vector<CommandRecord> menuCommands();

// The button the game map binds to a Direction's pad (1 to 4).
uint8_t gameButton(int direction);
