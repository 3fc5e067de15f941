#include "SceneMakers.h"

SceneMakers Scenes;
bool LeavingProgram = false;

void makeSongSelect(const std::string& mixName) {
    if (Scenes.songSelect) Scenes.songSelect(mixName);
}

void makeGame() {
    if (Scenes.game) Scenes.game();
}

void makeResults(const RoundResult& result) {
    if (Scenes.results) Scenes.results(result);
}
