#include "SceneTable.h"

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "session/SceneMakers.h"

namespace {

void songSelect(const std::string& mixName) { new StepMenuSong(mixName); }

void game(std::unique_ptr<SongPlayback> playback) { new StepGame(std::move(playback)); }

void results(const RoundResult& result) { new StepEndGame(result); }

}  // namespace

void installSceneMakers() { Scenes = SceneMakers{songSelect, game, results}; }
