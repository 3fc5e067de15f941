// A menu command held down steps again and again, sooner the longer it is
// held: once on the frame it is first held, then every HeldRampFrames of
// the stage it has reached. Counted in frames, so that a slow frame never
// makes a held direction jump.
#pragma once

#include <cstdint>
#include <vector>

struct HeldRampStage {
    uint32_t fromFrame;  // frames held since the first step
    uint32_t every;      // frames from one step to the next
};
// 150 ms apart at first (10 frames of 15 ms), as the menus always stepped;
// after 3 s, 33 steps a second: a held scroll passes hundreds of songs in
// a few seconds.
constexpr HeldRampStage HeldRamp[] = {{0, 10}, {40, 5}, {100, 3}, {200, 2}};

class HeldRepeat {
public:
    // Whether command, held in frame (a count that rises by one a frame),
    // steps in it. A command not held in the frame before starts afresh.
    bool step(uint16_t command, uint32_t frame);
    // Frames command has been held in a row up to its last frame; 0 when it is not held.
    uint32_t heldFrames(uint16_t command, uint32_t frame) const;

private:
    struct Hold {
        uint16_t command;
        uint32_t since;     // the frame of its first step
        uint32_t last;      // the last frame it was held in
        uint32_t nextStep;  // the frame of its next step
    };
    std::vector<Hold> holds;
};
