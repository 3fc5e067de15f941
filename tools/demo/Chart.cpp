#include "Chart.h"

#include <stdexcept>

namespace {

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
        bool eighths = true, sixteenths = true, triplets = true;
        for (auto it = steps.lower_bound(beat * TicksPerBeat); it != steps.end() && it->first < (beat + 1) * TicksPerBeat; ++it) {
            const int at = it->first % TicksPerBeat;
            eighths = eighths && at % 6 == 0;
            sixteenths = sixteenths && at % 3 == 0;
            triplets = triplets && at % 2 == 0;
        }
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
