// The results screen: won or lost, the counts, the longest combo and the
// score, and "Back" to the song select of the same mix.
#pragma once

#include "StepMenu.h"

class StepEndGame : public StepMenu {
public:
    // Called by the game right after construction.
    void setResults(uint8_t won, uint16_t marvelous, uint16_t perfect, uint16_t great, uint16_t good,
                    uint16_t boo, uint16_t missed, uint16_t maxCombo, int32_t score);
    // The mean timing error of the judged taps (ms, positive late) and
    // their number, for the timing row; called by the game after setResults.
    void setTiming(int32_t meanMs, uint32_t steps);
    bool init() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;
    // Back to the song select of the chosen mix.
    void quit() override;

    uint8_t won = 0;
    uint16_t marvelous = 0;
    uint16_t perfect = 0;
    uint16_t great = 0;
    uint16_t good = 0;
    uint16_t boo = 0;
    uint16_t missed = 0;
    uint16_t maxCombo = 0;
    int32_t score = 0;
    int32_t timingMeanMs = 0;
    uint32_t timedSteps = 0;
};

// Within this many milliseconds either way the timing row says "on time".
constexpr int32_t OnTimeMs = 5;

// The results screen's timing row: "Timing: 23 ms late", "... early",
// "Timing: on time", or "Timing: no steps" when nothing was judged.
std::string timingRow(int32_t meanMs, uint32_t steps);
