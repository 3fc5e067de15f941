// The hand-over between scenes of different floors. The game goes back to
// the song select or on to the results, and the loading screen starts the
// game, without either knowing the other: they ask for the next scene here,
// and the program's top fills in the makers before the first scene runs.
#pragma once

#include "RoundResult.h"

#include <string>

struct SceneMakers {
    // Each constructs its scene, which makes itself the next one to run.
    void (*songSelect)(const std::string& mixName) = nullptr;
    void (*game)() = nullptr;
    void (*results)(const RoundResult& result) = nullptr;
};

// Filled in by the program's top; a maker left empty hands over to nothing.
extern SceneMakers Scenes;

// Set by the program's top when the machine asks the program to leave: the
// scene that runs then ends without a successor, and the top itself keeps
// the options, once, whichever scene that was.
extern bool LeavingProgram;

void makeSongSelect(const std::string& mixName);
void makeGame();
void makeResults(const RoundResult& result);
