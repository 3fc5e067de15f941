// The four panels of the game's button map (targets 1 to 4, one Direction
// each) as presses and releases, each at the time its input was taken:
// the game judges steps and the calibration measures the offset from the
// same dated presses.
#pragma once

#include "CommandRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Scene;

class PanelInput {
public:
    struct Press {
        int direction;
        int32_t at;
    };
    struct Edge {
        int32_t at;
        bool down;
    };
    // A time on the caller's clock for platform ticks.
    using TimeOf = std::function<int32_t(uint32_t ticks)>;

    // Takes the panels' part of the scene's command edges of this frame,
    // each dated by timeOf. A panel goes down with the first command that
    // presses it and up with the last one's release; one that no held
    // command targets any longer is up (its map was replaced meanwhile).
    void take(const Scene& scene, const TimeOf& timeOf);
    // This frame's presses, in the order they came.
    const std::vector<Press>& presses() const { return framePresses; }
    // Whether the panel was down at time: its state before this frame, then
    // this frame's edges up to time. Meant for times since the last frame.
    bool downAt(int direction, double time) const;

private:
    struct Panel {
        std::vector<const CommandRecord*> pressing;  // not owned: the scene's records holding it
        bool wasDown = false;                        // before this frame's edges
        std::vector<Edge> edges;                     // this frame's
    };
    std::array<Panel, 5> panels;  // by Direction; entry 0 unused
    std::vector<Press> framePresses;
};
