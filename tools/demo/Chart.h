// The demo songs' charts: steps on a grid of twelfths of a beat, written
// out as DWI or SSC note text.
#pragma once

#include <map>
#include <string>
#include <vector>

// Panels as bits: 1 left, 2 down, 4 up, 8 right.
enum PanelBit { PanelLeft = 1, PanelDown = 2, PanelUp = 4, PanelRight = 8 };

constexpr int TicksPerBeat = 12;  // eighths, sixteenths and triplets all fit

struct GridStep {
    int taps = 0;        // panels stepped (holds start with a tap too)
    int holds = 0;       // panels whose hold starts here
    int releases = 0;    // panels whose hold ends here
    int rolls = 0;       // of holds: panels whose hold is a roll (SSC only)
    int mines = 0;       // panels with a mine (SSC only)
};

struct DemoChart {
    const char* difficulty;  // "BASIC" to "SMANIAC"
    int rating;
    std::map<int, GridStep> steps;  // by tick
    // A tap (panels) at tick.
    void tap(int tick, int panels) { steps[tick].taps |= panels; }
    // A hold on one panel from tick for length ticks.
    void hold(int tick, int panel, int length) {
        steps[tick].taps |= panel;
        steps[tick].holds |= panel;
        steps[tick + length].releases |= panel;
    }
    // A roll on one panel from tick for length ticks (SSC only).
    void roll(int tick, int panel, int length) {
        hold(tick, panel, length);
        steps[tick].rolls |= panel;
    }
    // A mine on one panel at tick (SSC only).
    void mine(int tick, int panel) { steps[tick].mines |= panel; }
    // The "#SINGLE:" line and its note text.
    std::string dwi() const;
    // The "#NOTEDATA:" block of a dance-single chart, its difficulty named
    // after the DWI one (BASIC is Easy, up to SMANIAC as Challenge).
    std::string ssc() const;
};
