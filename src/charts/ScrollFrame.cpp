#include "ScrollFrame.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double MaxPixelsPerBeat = 32767;
}  // namespace

ScrollFrame ScrollFrame::followingTempo(ScrollPosition now, double pixelsPerBeat) {
    ScrollFrame frame;
    frame.now = now;
    const double held = std::isnan(pixelsPerBeat) ? 0 : std::clamp(pixelsPerBeat, -MaxPixelsPerBeat, MaxPixelsPerBeat);
    // Units of 2^-16 beat times 2^16 per pixel and beat: products in 2^-32 pixels.
    const double scaled = held * 65536;
    frame.scale = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    return frame;
}

ScrollFrame ScrollFrame::constant(int pixelsPerSecond) {
    ScrollFrame frame;
    frame.byTime = true;
    const int64_t held = std::clamp(pixelsPerSecond, -MaxPixelsPerSecond, MaxPixelsPerSecond);
    const int64_t magnitude = held < 0 ? -held : held;
    // Rounded up: a whole number of pixels (a whole number of ms times
    // pixelsPerSecond a multiple of 1000) then lands on itself, not just below.
    const int64_t scale = ((magnitude << 32) + 999) / 1000;
    frame.scale = held < 0 ? -scale : scale;
    return frame;
}

ScrollFrame ScrollFrame::reversed() const {
    ScrollFrame frame = *this;
    frame.turned = !turned;
    return frame;
}
