// Program entry: platform up, options, the scene loop, platform down, and
// the hand-over to the console's launcher.
#pragma once

// Constructs the first scene (which makes itself CurrentScene).
using FirstSceneFactory = void (*)();

// Runs the whole program; returns 0, and only when the launcher could not
// be executed.
int runProgram(FirstSceneFactory createFirstScene);

// The scene loop: init and run on CurrentScene until no scene is left.
void runScenes();
