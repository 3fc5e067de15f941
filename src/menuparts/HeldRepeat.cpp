/*
 * Keeps one record per command and decides in each held frame whether it steps; a first call or a
 * skipped frame starts the record afresh.
 */
#include "HeldRepeat.h"

#include <algorithm>

namespace {

uint32_t framesBetweenSteps(uint32_t held) {
    uint32_t every = HeldRamp[0].every;
    for (const HeldRampStage& stage : HeldRamp) {
        if (held >= stage.fromFrame) every = stage.every;
    }
    return every;
}

}  // namespace

bool HeldRepeat::step(uint16_t command, uint32_t frame) {
    auto hold = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.command == command; });
    if (hold == holds.end() || (hold->last != frame && hold->last + 1 != frame)) {
        if (hold == holds.end()) hold = holds.insert(holds.end(), Hold{command, 0, 0, 0});
        *hold = Hold{command, frame, frame, frame + framesBetweenSteps(0)};
        return true;
    }
    if (hold->last == frame) return false;
    hold->last = frame;
    if (static_cast<int32_t>(frame - hold->nextStep) < 0) return false;
    // A first step at frame 100 is followed by 110, 120, 130 and 140; by then 40 frames are held,
    // so the next is 145.
    hold->nextStep = frame + framesBetweenSteps(frame - hold->since);
    return true;
}
