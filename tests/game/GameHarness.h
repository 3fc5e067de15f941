// Plays a StepGame through its real frame loop with scheduled presses.
#pragma once

#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"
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

struct GameOutcome {
    bool results = false;  // a results scene was made
    bool backToSongs = false;
    RoundResult result;  // as the results scene was handed it
    std::string output;
    const JudgementSummary& counts() const { return result.summary; }
    // The judgements of a kind in the round's log.
    unsigned judged(uint8_t kind) const {
        const std::vector<JudgementEntry>& entries = result.log.entries();
        return static_cast<unsigned>(
            std::count_if(entries.begin(), entries.end(), [kind](const JudgementEntry& e) { return e.kind == kind; }));
    }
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
            if (watched->framesBegun() != framesSeen) {
                framesSeen = watched->framesBegun();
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
    // The game scene, initialised; presses are planned from its song start.
    // Given no playback at a practice rate, the session is set to it and
    // the loading screen opens the music and hands the game over, the lead decoded.
    StepGame* start(std::unique_ptr<SongPlayback> playback = nullptr) {
        if (!playback && !rate.normal()) {
            session.options.rate = rate;
            auto* loading = new StepLoading(session);
            capturedOutput([&] {
                loading->init();
                while (CurrentScene == loading) {
                    machine.now += FramePeriodMs;
                    loading->update();
                }
            });
            loading->end();
            game = dynamic_cast<StepGame*>(CurrentScene);
            EXPECT_NE(game, nullptr);
            EXPECT_EQ(game->songPlayback()->practiceRate(), rate);
        } else {
            game = new StepGame(session, std::move(playback));
        }
        game->init();
        return game;
    }
    // The game over session.songToPlay's music streamed as the loading screen hands
    // it over, its lead decoded, decoding nothing ahead of the mixer beyond
    // its waits.
    StepGame* startWithoutDecodeAhead() {
        std::unique_ptr<SongPlayback> playback = SongPlayback::open(session.songToPlay.musicPath);
        if (playback) {
            playback->decodeLead();
            playback->decodeShare = 0;
        }
        return start(std::move(playback));
    }
    void press(int direction, double songMs) { presses(direction, songMs, true); }
    void release(int direction, double songMs) { presses(direction, songMs, false); }
    // At the tick the song's ms are reached: at a practice rate, rate of them a tick.
    void presses(int direction, double songMs, bool down) {
        const double ms = rate.normal() ? songMs : songMs * PracticeRate::NormalPercent / rate.percent();
        machine.buttonAt(game->songStartTicks() + static_cast<uint32_t>(std::max(0.0, std::ceil(ms))), down,
                         gameButton(direction));
    }
    PracticeRate rate;
    // Runs the frame loop to its end and collects the hand-over.
    GameOutcome play() {
        GameOutcome outcome;
        outcome.output = capturedOutput([&] { game->run(); });
        game = nullptr;
        if (auto* results = dynamic_cast<StepEndGame*>(CurrentScene)) {
            outcome.results = true;
            outcome.result = results->result();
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
    void expectPerfectPlay(const ChartId& difficulty) {
        const SongInfo& song = session.songToPlay;
        const std::vector<PlannedStep> steps = chosenSteps(song, difficulty);
        ASSERT_FALSE(steps.empty());
        start();
        // Hold pieces tile in pixels: at a faster speed a piece covers less of the hold.
        const PerfectPlay plan = planPerfectPlay(steps, HoldPieces(song.bpm, session.options.speed, song.chart(difficulty).scroll != nullptr),
                                                 [&](int d, double t, bool down) { presses(d, t, down); },
                                                 song.chart(difficulty).mines);
        const GameOutcome outcome = play();
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.result.won, 1);
        EXPECT_EQ(outcome.counts().marvelous, plan.judgedGroups);
        EXPECT_EQ(outcome.counts().perfect + outcome.counts().great + outcome.counts().good +
                      outcome.counts().boo + outcome.counts().missed,
                  0);
        EXPECT_EQ(outcome.counts().maxCombo, plan.judgedGroups + plan.holdPieces);
        EXPECT_EQ(outcome.judged(Marvelous), static_cast<unsigned>(plan.judgedGroups));
        // Every unit Marvelous and every hold kept: the whole score, the best grade.
        EXPECT_EQ(outcome.result.score, 1000000);
        EXPECT_EQ(outcome.result.grade, Grade::AAA);
        EXPECT_TRUE(outcome.result.fullCombo);
        EXPECT_EQ(outcome.judged(MineHit), 0u);
        EXPECT_EQ(outcome.counts().holdsKept, static_cast<unsigned>(std::count_if(
                                                 steps.begin(), steps.end(), [](const PlannedStep& s) { return s.endTime >= 0; })));
        EXPECT_EQ(outcome.counts().holdsLetGo, 0u);
    }
};
