// The results screen: the song, its chart and the options it was played
// with; won or lost, the grade drawn large and the score, the full-combo,
// record and practice marks; the counts; the mean and spread of the
// timing; a histogram of the timing errors and a graph of the life over
// the song; and "Back" to the song select of the same mix. Every row is
// read from the round's result, which the screen keeps whole; the graphs
// are drawn once, at init.
#pragma once

#include "menuparts/StepMenu.h"
#include "session/RoundResult.h"
#include "session/Session.h"

#include <string>

// Where the graphs stand on the screen, in pixels (ResultGraphs.h gives their sizes).
constexpr int HistogramX = 0, HistogramY = 126;
constexpr int LifeGraphX = 0, LifeGraphY = 178;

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
    void addHeading();
    void addCounts();
    void addVerdict();
    void addGrade();
    // A picture of the screen's (owned by the scene's surfaces) shown whole at (x, y).
    void addPicture(KivSurface* picture, int x, int y);

    Session& session;
    RoundResult round;
    BitmapFont bigFont;  // the menu font three times its size, for the grade
};

// Within this many milliseconds either way the mean row says "on time".
constexpr int32_t OnTimeMs = 5;

// The results screen's mean row: "Mean: 23 ms late", "... early",
// "Mean: on time", or "No steps pressed" when nothing was judged by a press.
std::string meanRow(int32_t meanMs, uint32_t steps);
// The options a round was played with: "x1.5  Life normal", "x2  reverse  Life no fail".
std::string optionsRow(const RoundResult& round);
// The practice mark of a round at another rate than 1.0x, "Practice 0.75x"; empty at 1.0x.
std::string practiceRow(uint16_t rateHundredths);
