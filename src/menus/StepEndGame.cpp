#include "StepEndGame.h"

#include "StepMenuSong.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

StepEndGame::StepEndGame(Session& session, RoundResult result) : session(session), round(std::move(result)) {}

std::string timingRow(int32_t meanMs, uint32_t steps) {
    if (steps == 0) return "Timing: no steps pressed";
    if (std::labs(meanMs) <= OnTimeMs) return "Timing: on time";
    return "Timing: " + std::to_string(std::labs(meanMs)) + (meanMs > 0 ? " ms late" : " ms early");
}

bool StepEndGame::init() {
    if (!StepMenu::init()) return false;
    const JudgementSummary& counts = round.summary;
    addLabel(round.won ? "You win!" : "You lose!", LinesX, 30, AlignLeft, nullptr);
    const struct {
        int y;
        const char* format;
        long long value;  // wide enough for every count and the score on every machine
    } lines[] = {{72, "Marvelous: %lld", counts.marvelous}, {84, "Perfect: %lld", counts.perfect},
                 {96, "Great: %lld", counts.great},         {108, "Good: %lld", counts.good},
                 {120, "Boo: %lld", counts.boo},            {132, "Missed: %lld", counts.missed},
                 {156, "Max Combo: %lld", counts.maxCombo}, {180, "Score: %lld", round.score}};
    for (const auto& line : lines) {
        char text[64];
        snprintf(text, sizeof text, line.format, line.value);
        addLabel(text, LinesX, line.y, AlignLeft, nullptr);
    }
    if (round.mines > 0) {
        char text[64];
        snprintf(text, sizeof text, "Mines hit: %lu of %lu", static_cast<unsigned long>(counts.minesHit),
                 static_cast<unsigned long>(round.mines));
        addLabel(text, LinesX, MinesRowY, AlignLeft, nullptr);
    }
    if (round.holds > 0) {
        char text[64];
        snprintf(text, sizeof text, "Holds: OK %lu / NG %lu", static_cast<unsigned long>(counts.holdsKept),
                 static_cast<unsigned long>(counts.holdsLetGo));
        addLabel(text, LinesX, HoldsRowY, AlignLeft, nullptr);
    }
    addLabel(timingRow(counts.timing.meanMs, counts.timing.steps), LinesX, TimingRowY, AlignLeft, nullptr);
    if (round.noFail) addLabel("no fail", GradeX, NoFailY, AlignCentre, nullptr);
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
        if (big->surface) bigFont.drawText(gradeText(round.grade), GradeX, GradeY, AlignCentre, 0, nullptr, 1);
    }
    if (round.fullCombo) addLabel("Full combo", GradeX, FullComboY, AlignCentre, nullptr);
    if (round.newRecord) addLabel("New record", GradeX, NewRecordY, AlignCentre, nullptr);
    if (!round.saveProblem.empty()) {
        // Two rows: the whole sentence is wider than the screen.
        addLabel("could not save the scores:", 160, 2, AlignCentre, nullptr);
        addLabel(fittedRow(round.saveProblem), 160, 12, AlignCentre, nullptr);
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
    new StepMenuSong(session, session.chosenMix);
    running = false;
}
