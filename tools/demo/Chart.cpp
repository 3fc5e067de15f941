/*
 * Writes a chart's tick grid as note text in two formats. Both writers walk the sorted steps one
 * group at a time (a beat for DWI, a measure for SSC), pick a row spacing that reaches every step
 * in the group, and fill the rows between with zeros. A chart that the format cannot express
 * throws std::runtime_error instead of losing a step.
 */
#include "Chart.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// DWI has one character for a single panel or a pair. Three or more panels at once have none and
// throw, so a release and a jump on the same tick must not add up to more than two panels.
char noteFor(int panels) {
    switch (panels) {
    case 0: return '0';
    case PanelLeft: return '4';
    case PanelDown: return '2';
    case PanelUp: return '8';
    case PanelRight: return '6';
    case PanelLeft | PanelDown: return '1';
    case PanelDown | PanelRight: return '3';
    case PanelLeft | PanelUp: return '7';
    case PanelUp | PanelRight: return '9';
    case PanelUp | PanelDown: return 'A';
    case PanelLeft | PanelRight: return 'B';
    default: throw std::runtime_error("no note character for these panels");
    }
}

std::string stepText(const GridStep* step) {
    if (!step) return "0";
    // DWI ends a hold at the next note on its panel, so a release is written like a tap. A hold on
    // the left panel gives "4!4": the step, then the panel that stays down. Rolls come out as
    // plain holds, and mines are left out.
    std::string text(1, noteFor(step->taps | step->releases));
    if (step->holds) {
        text += '!';
        text += noteFor(step->holds);
    }
    return text;
}

}  // namespace

std::string DemoChart::dwi() const {
    std::string text = "#SINGLE:" + std::string(difficulty) + ":" + std::to_string(rating) + ":\n";
    const int lastBeat = steps.empty() ? 0 : steps.rbegin()->first / TicksPerBeat;
    for (int beat = 0; beat <= lastBeat; ++beat) {
        // Each flag stays true while all ticks of the beat fit that grid; an empty beat keeps all
        // three and is written as two eighths, "00".
        bool eighths = true, sixteenths = true, triplets = true;
        for (auto it = steps.lower_bound(beat * TicksPerBeat); it != steps.end() && it->first < (beat + 1) * TicksPerBeat; ++it) {
            const int at = it->first % TicksPerBeat;
            eighths = eighths && at % 6 == 0;
            sixteenths = sixteenths && at % 3 == 0;
            triplets = triplets && at % 2 == 0;
        }
        // The coarsest grid that fits wins. Ticks 0, 4 and 8 fail the tests for 6 and 3 and get
        // stride 2, six characters in square brackets. Ticks 3 and 4 in one beat fit none.
        const int stride = eighths ? 6 : sixteenths ? 3 : triplets ? 2 : 0;
        if (stride == 0) throw std::runtime_error("sixteenths and triplets in one beat");
        std::string group;
        for (int at = 0; at < TicksPerBeat; at += stride) {
            auto found = steps.find(beat * TicksPerBeat + at);
            group += stepText(found == steps.end() ? nullptr : &found->second);
        }
        if (stride == 3) group = "(" + group + ")";
        if (stride == 2) group = "[" + group + "]";
        text += group;
        if (beat % 4 == 3) text += "\n";
    }
    return text + ";\n";
}

std::string DemoChart::ssc() const {
    const char* const dwiNames[] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC"};
    const char* const sscNames[] = {"Easy", "Medium", "Hard", "Challenge"};
    const char* name = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (strcmp(difficulty, dwiNames[i]) == 0) name = sscNames[i];
    }
    if (!name) throw std::runtime_error("no SSC difficulty for this chart");
    std::string text = "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:" + std::string(name) +
                       ";\n#METER:" + std::to_string(rating) + ";\n#NOTES:\n";
    constexpr int Measure = 4 * TicksPerBeat;
    const int lastMeasure = steps.empty() ? 0 : steps.rbegin()->first / Measure;
    const int panels[4] = {PanelLeft, PanelDown, PanelUp, PanelRight};  // the row's column order
    for (int measure = 0; measure <= lastMeasure; ++measure) {
        // The fewest rows (a quarter note at most apart) that hold every step of the measure.
        int spacing = TicksPerBeat;
        // Reduces the spacing to the greatest common divisor of itself and each step's place in
        // the measure. Steps at ticks 6 and 15 take it from 12 to 6 and then to 3, so the measure
        // gets 48 / 3 = 16 rows.
        for (auto it = steps.lower_bound(measure * Measure); it != steps.end() && it->first < (measure + 1) * Measure; ++it) {
            int a = spacing, b = it->first % Measure;
            while (b) a = std::exchange(b, a % b);
            spacing = a;
        }
        if (measure > 0) text += ",\n";
        for (int at = 0; at < Measure; at += spacing) {
            auto found = steps.find(measure * Measure + at);
            for (int panel : panels) {
                char c = '0';
                if (found != steps.end()) {
                    const GridStep& step = found->second;
                    // A row has one character a panel, so it cannot show both a hold's end and a
                    // new step.
                    if ((step.taps & panel) && (step.releases & panel)) {
                        throw std::runtime_error("a hold released where the same panel is stepped");
                    }
                    // The order matters: a roll also has its hold and tap bits set, and a hold its
                    // tap bit, so the more special kind is tested first.
                    if (step.rolls & panel) c = '4';
                    else if (step.holds & panel) c = '2';
                    else if (step.taps & panel) c = '1';
                    else if (step.releases & panel) c = '3';
                    else if (step.mines & panel) c = 'M';
                }
                text += c;
            }
            text += '\n';
        }
    }
    return text + ";\n";
}
