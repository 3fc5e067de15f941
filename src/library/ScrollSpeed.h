// The player's scroll speed: tempo-following, a multiple of the chart's
// own scroll (x0.5 to x8 in quarters), or constant, pixels per second
// whatever the tempo (C100 to C1000 in tens). Written "x1.5" and "C450" in
// the settings file and on the screens.
#pragma once

#include "charts/ScrollFrame.h"
#include "charts/ScrollTimeline.h"

#include <cstdint>
#include <string>

class ScrollSpeed {
public:
    static constexpr int LowestQuarters = 2, HighestQuarters = 32;  // x0.5, x8
    static constexpr int LowestConstant = 100, HighestConstant = 1000, ConstantStep = 10;
    // How many speeds there are, and so how many steps go once round them.
    static constexpr int Count = HighestQuarters - LowestQuarters + 1 + (HighestConstant - LowestConstant) / ConstantStep + 1;

    ScrollSpeed() = default;  // x1
    // x(quarters / 4) and C(pixelsPerSecond); a value off the choices is held to the nearest one below it, within them.
    static ScrollSpeed followingTempo(int quarters);
    static ScrollSpeed constant(int pixelsPerSecond);

    bool isConstant() const { return constantSpeed; }
    // The tempo-following multiple in quarters (x1 is 4); 0 for a constant speed.
    int quarters() const { return constantSpeed ? 0 : amount; }
    // The constant speed in pixels per second; 0 for a tempo-following one.
    int pixelsPerSecond() const { return constantSpeed ? amount : 0; }

    // count steps along x0.5, x0.75 ... x8, C100, C110 ... C1000, and round
    // again: after C1000 comes x0.5 (below 0: back the other way).
    ScrollSpeed stepped(int count) const;

    // "x1.5", "x0.75", "x8", "C450".
    std::string text() const;
    // The speed a settings value states: "x1.5" or "C450" (either letter
    // case, blanks around it allowed), or a bare multiple as the settings of
    // old wrote it ("1.5" is x1.5); false, speed untouched, for anything else.
    static bool parse(const std::string& text, ScrollSpeed& speed);
    // parse's speed, x1 when text states none.
    static ScrollSpeed parsedOr1(const std::string& text);

    // The frame the game scrolls its arrows by at the song's moment.
    ScrollFrame frame(const ScrollTimeline::Moment& now) const;

    bool operator==(const ScrollSpeed& o) const { return constantSpeed == o.constantSpeed && amount == o.amount; }
    bool operator!=(const ScrollSpeed& o) const { return !(*this == o); }

private:
    ScrollSpeed(bool constantSpeed, int amount) : constantSpeed(constantSpeed), amount(static_cast<int16_t>(amount)) {}
    int index() const;
    static ScrollSpeed atIndex(int index);

    bool constantSpeed = false;
    int16_t amount = 4;  // quarters, or pixels per second
};
