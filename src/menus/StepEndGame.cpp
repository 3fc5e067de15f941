#include "StepEndGame.h"

#include "StepMenuSong.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int LinesX = 30;
constexpr int TimingRowY = 192;
}  // namespace

std::string timingRow(int32_t meanMs, uint32_t steps) {
    if (steps == 0) return "Timing: no steps";
    if (std::labs(meanMs) <= OnTimeMs) return "Timing: on time";
    return "Timing: " + std::to_string(std::labs(meanMs)) + (meanMs > 0 ? " ms late" : " ms early");
}

void StepEndGame::setTiming(int32_t meanMs, uint32_t steps) {
    timingMeanMs = meanMs;
    timedSteps = steps;
}

void StepEndGame::setResults(uint8_t wonFlag, uint16_t marvelousCount, uint16_t perfectCount,
                             uint16_t greatCount, uint16_t goodCount, uint16_t booCount,
                             uint16_t missedCount, uint16_t longestCombo, int32_t finalScore) {
    won = wonFlag;
    marvelous = marvelousCount;
    perfect = perfectCount;
    great = greatCount;
    good = goodCount;
    boo = booCount;
    missed = missedCount;
    maxCombo = longestCombo;
    score = finalScore;
}

bool StepEndGame::init() {
    if (!StepMenu::init()) return false;
    addLabel(won ? "You win!" : "You lose!", LinesX, 30, AlignLeft, nullptr);
    const struct {
        int y;
        const char* format;
        long value;
    } lines[] = {{72, "Marvelous: %ld", marvelous}, {84, "Perfect: %ld", perfect},
                 {96, "Great: %ld", great},         {108, "Good: %ld", good},
                 {120, "Boo: %ld", boo},            {132, "Missed: %ld", missed},
                 {156, "Max Combo: %ld", maxCombo},  {180, "Score: %ld", score}};
    for (const auto& line : lines) {
        char text[64];
        snprintf(text, sizeof text, line.format, line.value);
        addLabel(text, LinesX, line.y, AlignLeft, nullptr);
    }
    addLabel(timingRow(timingMeanMs, timedSteps), LinesX, TimingRowY, AlignLeft, nullptr);
    addEntry(0, "Back", 160, 210, AlignCentre);
    highlight(0);
    return true;
}

void StepEndGame::onMenuCommand(MenuEntry*, CommandRecord* command) {
    if (command->command == MenuSelect) quit();
}

void StepEndGame::quit() {
    if (!running) return;  // already handed over in this frame
    new StepMenuSong(ChosenMix);
    running = false;
}
