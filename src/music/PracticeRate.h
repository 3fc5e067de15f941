// How fast a song is played for practice: 0.5x to 1.5x in steps of 0.05,
// kept as whole hundredths so that the console, which has no floating
// point, resamples and times by it in integers. The music is played that
// much faster (its pitch following) and the song's time with it.
#pragma once

#include <algorithm>

class PracticeRate {
public:
    static constexpr int SlowestPercent = 50;
    static constexpr int FastestPercent = 150;
    static constexpr int StepPercent = 5;
    static constexpr int NormalPercent = 100;

    constexpr PracticeRate() = default;
    // The rate of the step nearest percent, within the range.
    static constexpr PracticeRate ofPercent(int percent) {
        const int clamped = std::clamp(percent, SlowestPercent, FastestPercent);
        return PracticeRate((clamped + StepPercent / 2) / StepPercent * StepPercent);
    }

    constexpr int percent() const { return hundredths; }
    constexpr bool normal() const { return hundredths == NormalPercent; }
    // One step faster or slower, staying at the range's end.
    constexpr PracticeRate faster() const { return ofPercent(hundredths + StepPercent); }
    constexpr PracticeRate slower() const { return ofPercent(hundredths - StepPercent); }
    // Song ms per real ms (exactly 1 at the normal rate).
    constexpr double factor() const { return hundredths / 100.0; }

    constexpr bool operator==(PracticeRate other) const { return hundredths == other.hundredths; }
    constexpr bool operator!=(PracticeRate other) const { return hundredths != other.hundredths; }

private:
    explicit constexpr PracticeRate(int percent) : hundredths(percent) {}
    int hundredths = NormalPercent;
};
