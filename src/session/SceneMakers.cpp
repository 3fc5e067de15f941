/*
 * Passes each request for a next scene to the maker registered in Scenes, and does nothing while
 * that maker is null.
 */
#include "SceneMakers.h"

SceneMakers Scenes;
bool LeavingProgram = false;

void makeSongSelect(Session& session, const std::string& mixName) {
    if (Scenes.songSelect) Scenes.songSelect(session, mixName);
}

void makeGame(Session& session, std::unique_ptr<SongPlayback> playback) {
    if (Scenes.game) Scenes.game(session, std::move(playback));
}

void makeResults(Session& session, const RoundResult& result) {
    if (Scenes.results) Scenes.results(session, result);
}
