// Program entry: the arguments, platform up, options, the scene loop,
// platform down, and the hand-over to the console's launcher.
#pragma once

#include <string>

class CommandLine;

// Constructs the first scene (which makes itself CurrentScene).
using FirstSceneFactory = void (*)();

// The program's name in its help and error lines.
constexpr const char* ProgramName = "steplane";

// Runs the whole program: the exit status. 0 when the program ran (it
// returns at all only when the launcher could not be executed) or --help
// was asked for, 2 when the arguments were not understood.
int runProgram(int argc, const char* const* argv, FirstSceneFactory createFirstScene);
// The same with no arguments.
int runProgram(FirstSceneFactory createFirstScene);

// Every option the program takes; false when it takes no arguments at all.
bool addProgramOptions(CommandLine& line);
// Reads the arguments and applies their options. False when the program
// must not run: *status is then its exit status, and the help or the error
// has been printed.
bool readArguments(int argc, const char* const* argv, int* status);

// The scene loop: init and run on CurrentScene until no scene is left.
void runScenes();
