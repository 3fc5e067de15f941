// How one round of play ended, whole: what the game hands to the results
// screen, which keeps it as it is and reads every row from it; and which
// rounds keep a best.
#pragma once

#include "JudgementLog.h"
#include "scores/Scores.h"
#include "library/ScrollSpeed.h"
#include "music/PracticeRate.h"

#include <cstdint>
#include <string>

struct RoundResult {
    bool won = false;       // the song played to its end (always so under no fail)
    bool lifeLeft = false;  // the life bar was not empty at the end
    // The round's judgements, and what they add up to.
    JudgementLog log;
    JudgementSummary summary;
    int32_t score = 0;  // 0 to 1 000 000
    Grade grade = Grade::E;
    bool fullCombo = false;
    bool newRecord = false;   // the chart's best score rose
    std::string saveProblem;  // why the scores could not be saved; empty when they were
    // The song and its chart.
    std::string title;
    std::string artist;
    int32_t songLengthMs = 0;  // of its music, the time a life graph spans; 0 when unknown
    ChartId difficulty;        // the chart played: its kind, and an Edit's description
    uint8_t rating = 0;        // the chart's feet
    uint32_t holds = 0;        // the chart's holds and rolls
    uint32_t mines = 0;        // the chart's mines
    // The options it was played with.
    ScrollSpeed speed;        // the scroll speed the arrows came at
    bool noFail = false;      // played under no fail: never cleared
    bool reverse = false;     // the arrows came the other way
    uint16_t rateHundredths = PracticeRate::NormalPercent;  // the rate the song played at: 100 is 1.0x

    // A round that counts: played to its end at the normal rate, with life
    // left. Any other (lost, a no-fail game ended with no life, a practice
    // rate) counts as played and keeps no score, grade or clear.
    bool keepsBest() const { return won && lifeLeft && rateHundredths == PracticeRate::NormalPercent; }
};
