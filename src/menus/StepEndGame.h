// The results screen: won or lost, the counts, the longest combo, the
// score and its grade drawn large, the full-combo and record marks, and
// "Back" to the song select of the same mix; every row is read from the
// round's result, which the screen keeps whole.
#pragma once

#include "StepMenu.h"
#include "session/RoundResult.h"
#include "session/Session.h"

#include <string>

class StepEndGame : public StepMenu {
public:
    // Goes back to the session's chosen mix.
    StepEndGame(Session& session, RoundResult result = {});

    bool init() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;
    // Back to the song select of the chosen mix.
    void quit() override;
    // The round as the game handed it over.
    const RoundResult& result() const { return round; }

private:
    Session& session;
    RoundResult round;
    BitmapFont bigFont;  // the menu font three times its size, for the grade
};

// Within this many milliseconds either way the timing row says "on time".
constexpr int32_t OnTimeMs = 5;

// The results screen's timing row: "Timing: 23 ms late", "... early",
// "Timing: on time", or "Timing: no steps pressed" when nothing was judged.
std::string timingRow(int32_t meanMs, uint32_t steps);
