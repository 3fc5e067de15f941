/*
 * Fills the Scenes table with functions that construct the concrete scenes, so code holding only
 * the table can start them. The new pointers are not kept here.
 */
#include "SceneTable.h"

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "session/SceneMakers.h"

namespace {

void songSelect(Session& session, const std::string& mixName) { new StepMenuSong(session, mixName); }

void game(Session& session, std::unique_ptr<SongPlayback> playback) { new StepGame(session, std::move(playback)); }

void results(Session& session, const RoundResult& result) { new StepEndGame(session, result); }

}  // namespace

void installSceneMakers() { Scenes = SceneMakers{songSelect, game, results}; }
