#include "StepEndGame.h"

#include "menuparts/ResultGraphs.h"
#include "StepMenuSong.h"
#include "framework/StepItem.h"
#include "platform/Platform.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
constexpr int CentreX = 160;
// The heading: title, artist, then the chart at the left and the options at the right.
constexpr int TitleY = 1, ArtistY = 10, ChartY = 20;
constexpr int MarginX = 8;
// The counts at the left, one row each.
constexpr int CountsY = 34, RowStep = 10;
// The right-hand column, centred: the verdict, the grade, the score and the
// marks, then the timing's mean and spread.
constexpr int ColumnX = 240;
constexpr int VerdictY = 34, GradeY = 44, FullComboY = 70, ScoreY = 82, MarkY = 94, MeanY = 106, SpreadY = 116;
// Under the histogram: which side is early and which late.
constexpr int SidesY = HistogramY + HistogramHeight + 2;
constexpr int BackY = LifeGraphY + LifeGraphHeight + 8;
constexpr int GradeScale = 3;
constexpr int GlyphSize = 8;
constexpr int FontColumns = 40, FontRows = 7;  // of the font sheet's plain half
constexpr int32_t GraphLayer = 5;

std::string counted(const char* format, unsigned long a, unsigned long b = 0) {
    char text[64];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// The font characters of utf8, cut with "..." to at most characters.
std::string cutTo(const std::string& utf8, size_t characters) {
    std::string text = fontText(utf8);
    if (text.size() <= characters) return text;
    return characters < 3 ? std::string() : text.substr(0, characters - 3) + "...";
}
}  // namespace

StepEndGame::StepEndGame(Session& session, RoundResult result) : session(session), round(std::move(result)) {}

std::string meanRow(int32_t meanMs, uint32_t steps) {
    if (steps == 0) return "No steps pressed";
    if (std::labs(meanMs) <= OnTimeMs) return "Mean: on time";
    return "Mean: " + std::to_string(std::labs(meanMs)) + (meanMs > 0 ? " ms late" : " ms early");
}

std::string optionsRow(const RoundResult& round) {
    return round.speed.text() + (round.reverse ? "  reverse" : "") + "  Life " +
           (round.noFail ? "no fail" : "normal");
}

std::string practiceRow(uint16_t rateHundredths) {
    if (rateHundredths == PracticeRate::NormalPercent) return "";
    std::string fraction = std::to_string(rateHundredths % 100 + 100).substr(1);
    if (fraction.back() == '0') fraction.pop_back();
    return "Practice " + std::to_string(rateHundredths / 100) + "." + fraction + "x";
}

bool StepEndGame::init() {
    if (!StepMenu::init()) return false;
    addHeading();
    addCounts();
    addVerdict();
    addGrade();
    auto* histogram = new KivSurface;
    surfaces.push_back(histogram);
    if (drawHistogram(*histogram, round.log)) addPicture(histogram, HistogramX, HistogramY);
    addLabel("early", MarginX / 4, SidesY, AlignLeft, nullptr);
    addLabel("late", ScreenWidth - MarginX / 4, SidesY, AlignRight, nullptr);
    auto* life = new KivSurface;
    surfaces.push_back(life);
    if (drawLifeGraph(*life, round.log, round.songLengthMs, round.won)) addPicture(life, LifeGraphX, LifeGraphY);
    addEntry(0, "Back", CentreX, BackY, AlignCentre);
    highlight(0);
    return true;
}

void StepEndGame::addHeading() {
    if (round.saveProblem.empty()) {
        addLabel(fittedRow(withoutTrailingSpaces(round.title)), CentreX, TitleY, AlignCentre, nullptr);
        addLabel(fittedRow(withoutTrailingSpaces(round.artist)), CentreX, ArtistY, AlignCentre, nullptr);
    } else {
        // The problem in the title's and artist's place: the player knows
        // the song, and the whole sentence is wider than the screen.
        addLabel("could not save the scores:", CentreX, TitleY, AlignCentre, nullptr);
        addLabel(fittedRow(round.saveProblem), CentreX, ArtistY, AlignCentre, nullptr);
    }
    const std::string options = fontText(optionsRow(round));
    addLabel(options, ScreenWidth - MarginX, ChartY, AlignRight, nullptr);
    // The chart takes what the options leave of the row inside its margins, a gap of two between.
    const size_t inside = RowCharacters - 2;
    const size_t room = options.size() + 2 < inside ? inside - options.size() - 2 : 0;
    addLabel(cutTo(chartName(round.difficulty) + " " + std::to_string(round.rating), room), MarginX, ChartY,
             AlignLeft, nullptr);
}

void StepEndGame::addCounts() {
    const JudgementSummary& counts = round.summary;
    std::vector<std::string> rows = {
        counted("Marvelous: %lu", counts.marvelous), counted("Perfect: %lu", counts.perfect),
        counted("Great: %lu", counts.great),         counted("Good: %lu", counts.good),
        counted("Boo: %lu", counts.boo),             counted("Missed: %lu", counts.missed),
    };
    if (round.holds > 0) rows.push_back(counted("Holds: OK %lu / NG %lu", counts.holdsKept, counts.holdsLetGo));
    if (round.mines > 0) rows.push_back(counted("Mines hit: %lu of %lu", counts.minesHit, round.mines));
    rows.push_back(counted("Max Combo: %lu", counts.maxCombo));
    int y = CountsY;
    for (const std::string& row : rows) {
        addLabel(row, MarginX, y, AlignLeft, nullptr);
        y += RowStep;
    }
}

void StepEndGame::addVerdict() {
    addLabel(round.won && round.lifeLeft ? "You win!" : "You lose!", ColumnX, VerdictY, AlignCentre, nullptr);
    if (round.fullCombo) addLabel("Full combo", ColumnX, FullComboY, AlignCentre, nullptr);
    addLabel(counted("Score: %lu", static_cast<unsigned long>(std::max(round.score, 0))), ColumnX, ScoreY,
             AlignCentre, nullptr);
    // A practice game keeps no best: its mark stands where a record's would.
    const std::string practice = practiceRow(round.rateHundredths);
    if (!practice.empty()) {
        addLabel(practice, ColumnX, MarkY, AlignCentre, nullptr);
    } else if (round.newRecord) {
        addLabel("New record", ColumnX, MarkY, AlignCentre, nullptr);
    }
    const TimingSummary& timing = round.summary.timing;
    addLabel(meanRow(timing.meanMs, timing.steps), ColumnX, MeanY, AlignCentre, nullptr);
    if (timing.steps > 0) {
        addLabel(counted("Spread: %lu ms", static_cast<unsigned long>(std::max(timing.spreadMs, 0))), ColumnX, SpreadY,
                 AlignCentre, nullptr);
    }
}

void StepEndGame::addGrade() {
    // The grade in the menu font scaled up: our own glyphs, drawn large.
    if (!font.sheet) return;
    auto* big = new KivSurface;
    const SDL_Surface* sheet = font.sheet->surface;
    const int width = sheet ? std::min(sheet->w, FontColumns * GlyphSize) : 0;
    const int height = sheet ? std::min(sheet->h, FontRows * GlyphSize) : 0;
    if (big->scaleFrom(*font.sheet, 0, 0, width, height, GradeScale)) big->setColorKey(0, 0, 0);
    bigFont.setSheet(big);
    const int cell = GlyphSize * GradeScale;
    bigFont.cutGlyphFrames(true, 0, 0, static_cast<uint16_t>(width * GradeScale),
                           static_cast<uint16_t>(height * GradeScale), static_cast<uint16_t>(cell),
                           static_cast<uint16_t>(cell));
    if (big->surface) bigFont.drawText(gradeText(round.grade), ColumnX, GradeY, AlignCentre, 0, nullptr, 1);
}

void StepEndGame::addPicture(KivSurface* picture, int x, int y) {
    auto* item = new StepItem;
    item->addFrame(Frame{picture, 0, 0, picture->surface->w, picture->surface->h});
    item->setPosition(x, y);
    item->shown = 1;
    item->screenFixed = 1;
    addObject(item, GraphLayer);
}

// The entry needs no check, since "Back" is the one there is. MenuBack does not come this way: the
// list calls quit itself.
void StepEndGame::onMenuCommand(MenuEntry*, CommandRecord* command) {
    if (command->command == MenuSelect) quit();
}

void StepEndGame::quit() {
    if (!running) return;  // already handed over in this frame
    new StepMenuSong(session, session.chosenMix);
    running = false;
}
