// Plays a StepGame through its real frame loop with scheduled presses.
#pragma once

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "support/GameWorld.h"
#include "music/MusicDecoder.h"
#include "library/Scores.h"
#include "library/Settings.h"
#include "library/SongLibrary.h"
#include "session/Session.h"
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
    int minesHit = 0;
    Grade grade = Grade::E;
    bool fullCombo = false, noFail = false, newRecord = false;
    std::string saveProblem;
    unsigned holdsKept = 0, holdsLetGo = 0;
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
    // Notes the ticks at which each frame of the game scene begins, while it
    // runs, into frameStarts.
    void watchFrames() {
        StepGame* watched = game;
        machine.watchers.push_back([this, watched] {
            if (CurrentScene != watched) return false;
            if (watched->framesRun != framesSeen) {
                framesSeen = watched->framesRun;
                frameStarts.push_back(machine.now);
            }
            return false;
        });
    }
    // The mean ms from one frame's start to the next's, of those watched.
    double meanFrameInterval() const {
        if (frameStarts.size() < 2) return 0;
        return static_cast<double>(frameStarts.back() - frameStarts.front()) / static_cast<double>(frameStarts.size() - 1);
    }
    uint32_t framesSeen = 0;
    std::vector<uint32_t> frameStarts;
    GameTest() {
        writeGameArt();
        copyStandardCommands();
    }
    // The game scene, initialised; presses are planned relative to songStart.
    StepGame* start() {
        game = new StepGame(session);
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
            // The counts are 32-bit; every test's round stays far below int's range.
            const auto n = [](uint32_t count) { return static_cast<int>(count); };
            outcome.endGame = {results->won,  n(results->marvelous), n(results->perfect),
                               n(results->great), n(results->good),     n(results->boo),
                               n(results->missed), n(results->maxCombo), results->score, n(results->minesHit),
                               results->grade, results->fullCombo, results->noFail,
                               results->newRecord, results->saveProblem, results->holdsKept,
                               results->holdsLetGo};
        }
        outcome.backToSongs = dynamic_cast<StepMenuSong*>(CurrentScene) != nullptr;
        if (CurrentScene) CurrentScene->end();
        return outcome;
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    // The run's options, scores and choices, fresh for each test; after the
    // machine, so that its song's music is freed while the machine stands.
    Session session;
    StepGame* game = nullptr;
    // Plays the chosen chart of the session's song perfectly and checks what that scores.
    void expectPerfectPlay(int difficulty) {
        const SongInfo& song = session.songToPlay;
        const std::vector<PlannedStep> steps = chosenSteps(song, difficulty);
        ASSERT_FALSE(steps.empty());
        start();
        // Hold pieces tile in pixels: at a faster speed a piece covers less time.
        const PerfectPlay plan = planPerfectPlay(steps, song.bpm * game->speedMultiple,
                                                 [&](int d, double t, bool down) { presses(d, t, down); },
                                                 song.chart(difficulty).mines);
        const GameOutcome outcome = play();
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.endGame.won, 1);
        EXPECT_EQ(outcome.endGame.marvelous, plan.judgedGroups);
        EXPECT_EQ(outcome.endGame.perfect + outcome.endGame.great + outcome.endGame.good +
                      outcome.endGame.boo + outcome.endGame.missed,
                  0);
        EXPECT_EQ(outcome.endGame.maxCombo, plan.judgedGroups + plan.holdPieces);
        EXPECT_EQ(outcome.lines("Marvelous!\n"), plan.judgedGroups);
        // Every unit Marvelous and every hold kept: the whole score, the best grade.
        EXPECT_EQ(outcome.endGame.score, 1000000);
        EXPECT_EQ(outcome.endGame.grade, Grade::AAA);
        EXPECT_TRUE(outcome.endGame.fullCombo);
        EXPECT_EQ(outcome.lines("Mine\n"), 0);
        EXPECT_EQ(outcome.endGame.holdsKept, static_cast<unsigned>(std::count_if(
                                                 steps.begin(), steps.end(), [](const PlannedStep& s) { return s.endTime >= 0; })));
        EXPECT_EQ(outcome.endGame.holdsLetGo, 0u);
    }
};
