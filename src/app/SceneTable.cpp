#include "SceneTable.h"

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "session/SceneMakers.h"

namespace {

void songSelect(Session& session, const std::string& mixName) { new StepMenuSong(session, mixName); }

void game(Session& session, std::unique_ptr<SongPlayback> playback) { new StepGame(session, std::move(playback)); }

void results(Session& session, const RoundResult& result) {
    auto* screen = new StepEndGame(session);
    screen->setResults(result.won ? 1 : 0, result.marvelous, result.perfect, result.great, result.good,
                       result.boo, result.missed, result.maxCombo, result.score);
    screen->setTiming(result.timingMeanMs, result.timedSteps);
    screen->setMines(result.minesHit, result.mines);
    screen->setHolds(result.holdsKept, result.holdsLetGo, result.holds);
    screen->setOutcome(result.grade, result.fullCombo, result.noFail, result.newRecord, result.saveProblem);
}

}  // namespace

void installSceneMakers() { Scenes = SceneMakers{songSelect, game, results}; }
