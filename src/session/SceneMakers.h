// The hand-over between scenes of different floors. The game goes back to
// the song select or on to the results, and the loading screen starts the
// game, without either knowing the other: they ask for the next scene here,
// and the program's top fills in the makers before the first scene runs.
// Each maker hands the new scene the session of the run.
#pragma once

#include "RoundResult.h"
#include "Session.h"
#include "SongPlayback.h"

#include <memory>
#include <string>

struct SceneMakers {
    // Each constructs its scene, which makes itself the next one to run.
    void (*songSelect)(Session& session, const std::string& mixName) = nullptr;
    // The song's playback as the loading screen made it; none for the game
    // to make its own (a chunk decoded before, or a file the loading
    // screen could not open).
    void (*game)(Session& session, std::unique_ptr<SongPlayback> playback) = nullptr;
    void (*results)(Session& session, const RoundResult& result) = nullptr;
};

// Filled in by the program's top; a maker left empty hands over to nothing.
extern SceneMakers Scenes;

// Set by the program's top when the machine asks the program to leave: the
// scene that runs then ends without a successor, and the top itself keeps
// the options, once, whichever scene that was.
extern bool LeavingProgram;

void makeSongSelect(Session& session, const std::string& mixName);
void makeGame(Session& session, std::unique_ptr<SongPlayback> playback);
void makeResults(Session& session, const RoundResult& result);
