// The game's hit window, miss limit and roll gap, and the tap judgement of
// an error (the windows themselves are session/TimingWindows.h, the
// verdicts the judgement log's kinds, session/JudgementLog.h).
#pragma once

#include "session/JudgementLog.h"
#include "session/TimingWindows.h"

#include <cstdint>

// A press judges an arrow less than this many ms from it, early or late;
// an unjudged arrow stays in the scene at least this long after its time.
constexpr double HitWindow = 180;
// The same window in whole milliseconds, for the integer song clock.
constexpr int64_t WholeHitWindow = static_cast<int64_t>(HitWindow);
static_assert(WholeHitWindow == HitWindow, "the hit window is whole milliseconds");
// An unjudged arrow more than this many ms late is missed.
constexpr int MissLimit = -200;
// A roll fails when its panel goes longer than this without a new press (ms).
constexpr int RollGapMs = 350;

// The tap judgement of an error in ms, or 0 when it is too large.
inline uint8_t judgementForError(int error) {
    if (error <= MarvelousWindow) return Marvelous;
    if (error <= PerfectWindow) return Perfect;
    if (error <= GreatWindow) return Great;
    if (error <= GoodWindow) return Good;
    if (error <= BooWindow) return Boo;
    return 0;
}
