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

// Frames start every 16 ms from song time 0 in the simulated loop, so a
// press scheduled at song time t is seen by the first frame at or after it.
constexpr int FramePeriodMs = 16;

inline int piecesOfHold(double start, double end, double bpm) {
    const double beat = 60000 / bpm;
    end = std::max(start, end);
    int body = 0;
    for (double c = end - 2 * beat; c > start + beat / 2; c -= 2 * beat) ++body;
    const double fillerEnd = body ? end - 2 * beat * body : end;
    const int filler = fillerEnd > start + beat / 2 ? 1 : 0;
    return body + filler + 2;  // the end piece and the head
}

struct PerfectPlay {
    int judgedGroups = 0;
    int holdPieces = 0;
};

// Presses every step on time, releases each before the next step on its
// panel, holds every hold to its end; returns what that must score.
inline PerfectPlay planPerfectPlay(const std::vector<PlannedStep>& steps, double bpm,
                            const std::function<void(int, double, bool)>& schedule) {
    PerfectPlay plan;
    std::map<int, std::map<double, double>> byPanel;  // start -> latest end
    std::set<long> tapFrames;
    for (const PlannedStep& step : steps) {
        double& end = byPanel[step.direction][step.time];
        end = std::max(end, step.endTime >= 0 ? std::max(step.time, step.endTime) : step.time);
        if (step.endTime < 0) {
            tapFrames.insert(static_cast<long>(std::ceil(std::ceil(step.time) / FramePeriodMs)));
        } else {
            plan.holdPieces += piecesOfHold(step.time, step.endTime, bpm);
        }
    }
    for (auto& [direction, starts] : byPanel) {
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            auto next = std::next(it);
            const double limit = next == starts.end() ? it->second + 120 : next->first;
            schedule(direction, it->first, true);
            schedule(direction, it->second + std::min(60.0, (limit - it->second) / 2), false);
        }
    }
    plan.judgedGroups = static_cast<int>(tapFrames.size());
    return plan;
}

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
