#include "StepEndGame.h"

#include "StepMenuSong.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"
#include "session/Choices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int LinesX = 30;
constexpr int TimingRowY = 192;
constexpr int MinesRowY = 144;
constexpr int HoldsRowY = 168;
// The right-hand column, on rows the counts on the left leave free.
constexpr int GradeX = 250, GradeY = 36;
constexpr int FullComboY = 64, NewRecordY = 144, NoFailY = 168;
constexpr int GradeScale = 3;
constexpr int GlyphSize = 8;
constexpr int FontColumns = 40, FontRows = 7;  // of the font sheet's plain half
}  // namespace

void StepEndGame::setOutcome(Grade roundGrade, bool fullComboMark, bool noFailRule, bool recordRose,
                             const std::string& problem) {
    grade = roundGrade;
    fullCombo = fullComboMark;
    noFail = noFailRule;
    newRecord = recordRose;
    saveProblem = problem;
}

std::string timingRow(int32_t meanMs, uint32_t steps) {
    if (steps == 0) return "Timing: no steps pressed";
    if (std::labs(meanMs) <= OnTimeMs) return "Timing: on time";
    return "Timing: " + std::to_string(std::labs(meanMs)) + (meanMs > 0 ? " ms late" : " ms early");
}

void StepEndGame::setTiming(int32_t meanMs, uint32_t steps) {
    timingMeanMs = meanMs;
    timedSteps = steps;
}

void StepEndGame::setHolds(uint32_t kept, uint32_t letGo, uint32_t total) {
    holdsKept = kept;
    holdsLetGo = letGo;
    holds = total;
}

void StepEndGame::setMines(uint32_t hit, uint32_t total) {
    minesHit = hit;
    mines = total;
}

void StepEndGame::setResults(uint8_t wonFlag, uint32_t marvelousCount, uint32_t perfectCount,
                             uint32_t greatCount, uint32_t goodCount, uint32_t booCount,
                             uint32_t missedCount, uint32_t longestCombo, int32_t finalScore) {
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
        long long value;  // wide enough for every count and the score on every machine
    } lines[] = {{72, "Marvelous: %lld", marvelous}, {84, "Perfect: %lld", perfect},
                 {96, "Great: %lld", great},         {108, "Good: %lld", good},
                 {120, "Boo: %lld", boo},            {132, "Missed: %lld", missed},
                 {156, "Max Combo: %lld", maxCombo},  {180, "Score: %lld", score}};
    for (const auto& line : lines) {
        char text[64];
        snprintf(text, sizeof text, line.format, line.value);
        addLabel(text, LinesX, line.y, AlignLeft, nullptr);
    }
    if (mines > 0) {
        char text[64];
        snprintf(text, sizeof text, "Mines hit: %lu of %lu", static_cast<unsigned long>(minesHit),
                 static_cast<unsigned long>(mines));
        addLabel(text, LinesX, MinesRowY, AlignLeft, nullptr);
    }
    if (holds > 0) {
        char text[64];
        snprintf(text, sizeof text, "Holds: OK %lu / NG %lu", static_cast<unsigned long>(holdsKept),
                 static_cast<unsigned long>(holdsLetGo));
        addLabel(text, LinesX, HoldsRowY, AlignLeft, nullptr);
    }
    addLabel(timingRow(timingMeanMs, timedSteps), LinesX, TimingRowY, AlignLeft, nullptr);
    if (noFail) addLabel("no fail", GradeX, NoFailY, AlignCentre, nullptr);
    // The grade in the menu font scaled up: our own glyphs, drawn large.
    if (font.sheet) {
        auto* big = new KivSurface;
        const SDL_Surface* sheet = font.sheet->surface;
        const int width = sheet ? std::min(sheet->w, FontColumns * GlyphSize) : 0;
        const int height = sheet ? std::min(sheet->h, FontRows * GlyphSize) : 0;
        if (big->scaleFrom(*font.sheet, 0, 0, width, height, GradeScale)) {
            big->setColorKey(0, 0, 0);
        }
        bigFont.setSheet(big);
        const int cell = GlyphSize * GradeScale;
        bigFont.cutGlyphFrames(true, 0, 0, static_cast<uint16_t>(width * GradeScale),
                               static_cast<uint16_t>(height * GradeScale), static_cast<uint16_t>(cell),
                               static_cast<uint16_t>(cell));
        if (big->surface) bigFont.drawText(gradeText(grade), GradeX, GradeY, AlignCentre, 0, nullptr, 1);
    }
    if (fullCombo) addLabel("Full combo", GradeX, FullComboY, AlignCentre, nullptr);
    if (newRecord) addLabel("New record", GradeX, NewRecordY, AlignCentre, nullptr);
    if (!saveProblem.empty()) {
        // Two rows: the whole sentence is wider than the screen.
        addLabel("could not save the scores:", 160, 2, AlignCentre, nullptr);
        addLabel(fittedRow(saveProblem), 160, 12, AlignCentre, nullptr);
    }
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
