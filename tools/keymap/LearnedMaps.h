// The inputs the key-learning tool asks for, in order, and the two button
// maps it makes of the player's answers.
#pragma once

#include <string>
#include <vector>

#include "LearnedInput.h"
#include "framework/CommandRecord.h"

struct LearnStep {
    const char* prompt;  // what the screen asks for
    bool menu;           // in the menu map, else the game map
    uint16_t target;
    uint16_t command;
    const char* name;  // of the record
    uint8_t repeat;
    // The song select's option steps: the input given for Menu select
    // skips one, for a controller with too few buttons for them all.
    bool optional = false;
};

// The four panels, then menu up, down, left, right, select and back, then
// the song select's options: the speed slower and faster, the order,
// life, reverse, the practice rate faster and slower.
const std::vector<LearnStep>& learnSteps();

struct LearnedMaps {
    std::vector<CommandRecord> game;
    std::vector<CommandRecord> menu;
};

// The standard records of each map, which keep the handheld's buttons and
// the keyboard working, followed by one record per learned step (inputs in
// step order, as many as were learned; a skipped one makes none).
LearnedMaps learnedMaps(const std::vector<LearnedInput>& inputs);

// The step whose input skips an optional step: Menu select's.
size_t skipStep();

// The step before index whose input in the same map equals input; -1 for
// none (a skipped step holds no input).
int stepUsing(const std::vector<LearnedInput>& inputs, size_t index, const LearnedInput& input);

// Whether the file at path is a learned map: the standard records followed
// by more, as --learn writes them.
bool holdsLearnedMap(const std::string& path, const std::vector<CommandRecord>& standard);
