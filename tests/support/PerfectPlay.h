// Planning a perfect play of a chart: when each panel is pressed and
// released, and what that play must score. Shared by the game tests and
// the frame benchmark.
#pragma once

#include "game/HoldTiling.h"
#include "library/SongLibrary.h"
#include "charts/SongInfo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <vector>

// One step of a chart as the test plans its presses.
struct PlannedStep {
    int direction;
    double time;
    double endTime;  // holds and rolls only; -1 for taps
    bool roll = false;
    double beat = 0, endBeat = 0;  // a hold's beats
};

// How often a planned play presses a roll's panel anew (ms): well inside the
// gap a roll allows.
constexpr double RollPressEveryMs = 200;

// The steps of the song's chart of that difficulty.
inline std::vector<PlannedStep> chosenSteps(const SongInfo& song, const ChartId& difficulty) {
    std::vector<PlannedStep> steps;
    for (StepSongItem* item : song.chart(difficulty).items) {
        const bool hold = item->kind == ItemHold;
        steps.push_back({item->getDirection(), item->getTime(),
                         hold ? static_cast<StepSongHold*>(item)->getEndTime() : -1,
                         hold && static_cast<StepSongHold*>(item)->roll, item->getBeat(),
                         hold ? static_cast<StepSongHold*>(item)->endBeat : 0});
    }
    return steps;
}

// Frames start every 16 ms from song time 0 in the simulated loop, so a
// press scheduled at song time t is seen by the first frame at or after it.
constexpr int FramePeriodMs = 16;

// How the game tiles a chart's holds: the song's first tempo, the player's
// speed, and whether the chart has a timeline to scroll by (every chart a
// reader timed has). A bare tempo is x1 on a timed chart.
struct HoldPieces {
    HoldPieces(double firstBpm) : firstBpm(firstBpm) {}
    HoldPieces(double firstBpm, ScrollSpeed speed, bool timed = true) : firstBpm(firstBpm), speed(speed), timed(timed) {}
    int of(const PlannedStep& step) const {
        StepSongHold hold;
        hold.time = step.time;
        hold.endTime = step.endTime;
        hold.beat = step.beat;
        hold.endBeat = step.endBeat;
        return static_cast<int>(tileHold(holdLine(hold, speed, timed, firstBpm), 1e18).pieces());
    }
    double firstBpm;
    ScrollSpeed speed;
    bool timed = true;
};

struct PerfectPlay {
    int judgedGroups = 0;
    int holdPieces = 0;
};

// Presses every step on time, releases each before the next step on its
// panel (and before the next mine there), holds every hold to its end,
// drums every roll; returns what that must score.
inline PerfectPlay planPerfectPlay(const std::vector<PlannedStep>& steps, const HoldPieces& pieces,
                            const std::function<void(int, double, bool)>& schedule,
                            const std::vector<Mine>& mines = {}) {
    PerfectPlay plan;
    struct Span {
        double end = 0;
        bool roll = false;
    };
    std::map<int, std::map<double, Span>> byPanel;  // start -> latest end
    std::map<int, std::set<double>> minesByPanel;
    for (const Mine& mine : mines) minesByPanel[mine.direction].insert(mine.time);
    std::set<long> tapFrames;
    for (const PlannedStep& step : steps) {
        Span& span = byPanel[step.direction][step.time];
        span.end = std::max(span.end, step.endTime >= 0 ? std::max(step.time, step.endTime) : step.time);
        span.roll = span.roll || step.roll;
        if (step.endTime < 0) {
            tapFrames.insert(static_cast<long>(std::ceil(std::ceil(step.time) / FramePeriodMs)));
        } else if (step.roll) {
            plan.holdPieces += 1;  // a roll is judged once
        } else {
            plan.holdPieces += pieces.of(step);
        }
    }
    for (auto& [direction, starts] : byPanel) {
        const std::set<double>& panelMines = minesByPanel[direction];
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            auto next = std::next(it);
            double limit = next == starts.end() ? it->second.end + 120 : next->first;
            auto mine = panelMines.upper_bound(it->second.end);
            if (mine != panelMines.end()) limit = std::min(limit, *mine);
            schedule(direction, it->first, true);
            if (it->second.roll) {
                for (double t = it->first + RollPressEveryMs; t < it->second.end; t += RollPressEveryMs) {
                    schedule(direction, t - RollPressEveryMs / 2, false);
                    schedule(direction, t, true);
                }
            }
            schedule(direction, it->second.end + std::min(60.0, (limit - it->second.end) / 2), false);
        }
    }
    plan.judgedGroups = static_cast<int>(tapFrames.size());
    return plan;
}

