// The results screen: won or lost, the counts, the longest combo, the
// score and its grade drawn large, the full-combo and record marks, and
// "Back" to the song select of the same mix.
#pragma once

#include "StepMenu.h"
#include "library/Scores.h"
#include "session/Session.h"

#include <string>

class StepEndGame : public StepMenu {
public:
    // Goes back to the session's chosen mix.
    explicit StepEndGame(Session& session) : session(session) {}
    // Called by the game right after construction.
    void setResults(uint8_t won, uint32_t marvelous, uint32_t perfect, uint32_t great, uint32_t good,
                    uint32_t boo, uint32_t missed, uint32_t maxCombo, int32_t score);
    // The mean timing error of the judged taps (ms, positive late) and
    // their number, for the timing row; called by the game after setResults.
    void setTiming(int32_t meanMs, uint32_t steps);
    // The mines that went off and how many the chart had; a chart without
    // mines shows no mine row.
    void setMines(uint32_t hit, uint32_t total);
    // Holds and rolls kept to their end and let go, of the chart's total; a
    // chart without them shows no hold row.
    void setHolds(uint32_t kept, uint32_t letGo, uint32_t total);
    // The grade and marks of the round, and why its record could not be
    // saved (empty when it was); called by the game after setResults.
    void setOutcome(Grade grade, bool fullCombo, bool noFail, bool newRecord, const std::string& saveProblem);
    bool init() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;
    // Back to the song select of the chosen mix.
    void quit() override;

    uint8_t won = 0;
    uint32_t marvelous = 0;
    uint32_t perfect = 0;
    uint32_t great = 0;
    uint32_t good = 0;
    uint32_t boo = 0;
    uint32_t missed = 0;
    uint32_t maxCombo = 0;
    int32_t score = 0;
    int32_t timingMeanMs = 0;
    uint32_t timedSteps = 0;
    uint32_t holdsKept = 0, holdsLetGo = 0, holds = 0;
    uint32_t minesHit = 0;
    uint32_t mines = 0;
    Grade grade = Grade::E;
    bool fullCombo = false;
    bool noFail = false;
    bool newRecord = false;
    std::string saveProblem;
    BitmapFont bigFont;  // the menu font three times its size, for the grade

private:
    Session& session;
};

// Within this many milliseconds either way the timing row says "on time".
constexpr int32_t OnTimeMs = 5;

// The results screen's timing row: "Timing: 23 ms late", "... early",
// "Timing: on time", or "Timing: no steps pressed" when nothing was judged.
std::string timingRow(int32_t meanMs, uint32_t steps);
