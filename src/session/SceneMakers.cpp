#include "SceneMakers.h"

SceneMakers Scenes;
bool LeavingProgram = false;

void makeSongSelect(const std::string& mixName) {
    if (Scenes.songSelect) Scenes.songSelect(mixName);
}

void makeGame(std::unique_ptr<SongPlayback> playback) {
    if (Scenes.game) Scenes.game(std::move(playback));
}

void makeResults(const RoundResult& result) {
    if (Scenes.results) Scenes.results(result);
}
