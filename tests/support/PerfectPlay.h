// Planning a perfect play of a chart: when each panel is pressed and
// released, and what that play must score. Shared by the game tests and
// the frame benchmark.
#pragma once

#include "songs/SongLibrary.h"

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
    double endTime;  // holds only; -1 for taps
};

// The steps of SongToPlay's chart of that difficulty.
inline std::vector<PlannedStep> chosenSteps(int difficulty) {
    std::vector<PlannedStep> steps;
    for (StepSongItem* item : SongToPlay.chart(difficulty).items) {
        const bool hold = item->kind == ItemHold;
        steps.push_back({item->getDirection(), item->getTime(),
                         hold ? static_cast<StepSongHold*>(item)->getEndTime() : -1});
    }
    return steps;
}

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

