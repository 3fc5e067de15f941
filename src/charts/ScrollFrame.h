// One frame's scroll: the pixels from the pads of every arrow on screen,
// from the arrow's scroll position or its song time, in whole-number
// arithmetic (a few instructions an arrow, no library call on the handheld).
#pragma once

#include "ScrollTimeline.h"

#include <cstdint>

// Pixels a beat scrolls at x1, before any speed factor.
constexpr int ScrollPixelsPerBeat = 64;

class ScrollFrame {
public:
    // Tempo-following: (step's position - now) * pixelsPerBeat, as the
    // chart's beats are written. pixelsPerBeat is held within 32767 either way.
    static ScrollFrame followingTempo(ScrollPosition now, double pixelsPerBeat);
    // Constant: (step's time - now) * pixelsPerSecond / 1000, whatever the tempo.
    static ScrollFrame constant(int pixelsPerSecond);
    // The same frame with every offset's sign turned: the lanes run the other way.
    ScrollFrame reversed() const;

    // Pixels from the pads of a step at position, due msAhead song ms from
    // now (below 0: passed), truncated toward zero; within +-2^30.
    int offset(ScrollPosition position, int32_t msAhead) const {
        int64_t product;
        if (byTime) {
            // Held at 74 hours either way, so that the product fits.
            const int32_t ms = msAhead > MaxMsAhead ? MaxMsAhead : msAhead < -MaxMsAhead ? -MaxMsAhead : msAhead;
            product = static_cast<int64_t>(ms) * scale;
        } else {
            int64_t distance = position - now;
            // Far off screen either way: held at 32768 beats.
            if (distance > INT32_MAX) distance = INT32_MAX;
            if (distance < -INT32_MAX) distance = -INT32_MAX;
            product = distance * scale;
        }
        // Toward zero, so that a frame reversed mirrors every offset exactly.
        const int magnitude = static_cast<int>((product < 0 ? -product : product) >> 32);
        return (product < 0) != turned ? -magnitude : magnitude;
    }

    bool isConstant() const { return byTime; }

    // The highest constant speed a frame keeps, in pixels per second.
    static constexpr int MaxPixelsPerSecond = 4000;

private:
    static constexpr int32_t MaxMsAhead = 1 << 28;

    ScrollPosition now = 0;
    // Pixels per ScrollPosition unit times 2^16 (tempo-following), or
    // pixels per millisecond times 2^32 (constant).
    int64_t scale = 0;
    bool byTime = false;
    bool turned = false;
};
