// Program entry: the arguments, platform up, options, the scene loop,
// platform down, and the hand-over to the console's launcher. The run's
// session lives here, at the top, and is handed to the first scene, which
// hands it on.
#pragma once

#include <string>

class CommandLine;
struct Session;

// Constructs the first scene (which makes itself CurrentScene) over the run's session.
using FirstSceneFactory = void (*)(Session& session);

// The program's name in its help and error lines.
constexpr const char* ProgramName = "steplane";

// Runs the whole program: the exit status. 0 when the program ran (it
// returns at all only when the launcher could not be executed) or --help
// was asked for, 2 when the arguments were not understood.
// The session, read from the stored files at start-up, is the run's own.
int runProgram(int argc, const char* const* argv, FirstSceneFactory createFirstScene);
// The same over a session the caller keeps, to look at after the run.
int runProgram(int argc, const char* const* argv, Session& session, FirstSceneFactory createFirstScene);
// The same with no arguments.
int runProgram(FirstSceneFactory createFirstScene);
int runProgram(Session& session, FirstSceneFactory createFirstScene);

// Every option the program takes, each setting what it sets in session;
// false when it takes no arguments at all.
bool addProgramOptions(CommandLine& line, Session& session);
// Reads the arguments and applies their options to session. False when
// the program must not run: *status is then its exit status, and the help
// or the error has been printed.
bool readArguments(int argc, const char* const* argv, Session& session, int* status);

// The scene loop: init and run on CurrentScene until no scene is left.
void runScenes();
