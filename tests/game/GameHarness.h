// Plays a StepGame through its real frame loop with scheduled presses.
#pragma once

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "support/GameWorld.h"
#include "songs/MusicDecoder.h"
#include "songs/SongLibrary.h"
#include "support/SceneHelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <string>

// The values a results scene was given.
struct Results {
    int won = -1, marvelous = 0, perfect = 0, great = 0, good = 0, boo = 0, missed = 0, maxCombo = 0;
    int score = 0;
};

struct GameOutcome {
    bool results = false;  // a results scene was made
    bool backToSongs = false;
    Results endGame;
    std::string output;
    int lines(const std::string& line) const {
        int count = 0;
        for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++count;
        return count;
    }
};

class GameTest : public testing::Test {
protected:
    GameTest() {
        writeGameArt();
        copyStandardCommands();
    }
    ~GameTest() override {
        SongToPlay.clearCharts();
        freeMusic(SongToPlay);
    }
    // The game scene, initialised; presses are planned relative to songStart.
    StepGame* start() {
        game = new StepGame;
        game->init();
        return game;
    }
    void press(int direction, double songMs) { presses(direction, songMs, true); }
    void release(int direction, double songMs) { presses(direction, songMs, false); }
    void presses(int direction, double songMs, bool down) {
        machine.buttonAt(game->songStart + static_cast<uint32_t>(std::max(0.0, std::ceil(songMs))), down,
                         gameButton(direction));
    }
    // Runs the frame loop to its end and collects the hand-over.
    GameOutcome play() {
        GameOutcome outcome;
        outcome.output = capturedOutput([&] { game->run(); });
        game = nullptr;
        if (auto* results = dynamic_cast<StepEndGame*>(CurrentScene)) {
            outcome.results = true;
            outcome.endGame = {results->won,  results->marvelous, results->perfect,
                               results->great, results->good,     results->boo,
                               results->missed, results->maxCombo, results->score};
        }
        outcome.backToSongs = dynamic_cast<StepMenuSong*>(CurrentScene) != nullptr;
        if (CurrentScene) CurrentScene->end();
        return outcome;
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    StepGame* game = nullptr;
    // Plays the chosen chart of SongToPlay perfectly and checks what that scores.
    void expectPerfectPlay(int difficulty) {
        const std::vector<PlannedStep> steps = chosenSteps(difficulty);
        ASSERT_FALSE(steps.empty());
        start();
        const PerfectPlay plan = planPerfectPlay(steps, SongToPlay.bpm,
                                                 [&](int d, double t, bool down) { presses(d, t, down); });
        const GameOutcome outcome = play();
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.endGame.won, 1);
        EXPECT_EQ(outcome.endGame.marvelous, plan.judgedGroups);
        EXPECT_EQ(outcome.endGame.perfect + outcome.endGame.great + outcome.endGame.good +
                      outcome.endGame.boo + outcome.endGame.missed,
                  0);
        EXPECT_EQ(outcome.endGame.maxCombo, plan.judgedGroups + plan.holdPieces);
        EXPECT_EQ(outcome.lines("Marvelous!\n"), plan.judgedGroups);
        EXPECT_EQ(outcome.endGame.score, 0);
    }
};
