// The two standard button maps that ship with the game, built into it too:
// a menus map that is missing or damaged falls back on them.
#pragma once

#include "CommandRecord.h"

#include <vector>

std::vector<CommandRecord> gameCommands();
std::vector<CommandRecord> menuCommands();
// The menu map as it was before the speed and life buttons: a map learned
// then starts with these records.
std::vector<CommandRecord> olderMenuCommands();

// The button the game map binds to a Direction's pad (1 to 4).
uint8_t gameButton(int direction);
