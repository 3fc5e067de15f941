// The two standard button maps that ship with the game.
#pragma once

#include "framework/CommandRecord.h"

#include <vector>

std::vector<CommandRecord> gameCommands();
std::vector<CommandRecord> menuCommands();
