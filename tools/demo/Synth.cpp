/*
 * Adds each instrument's samples into one shared stereo float buffer, in which sounds overlap
 * freely and may go past full scale. The instruments turn a start time into a frame, shape a wave
 * with an envelope and pass each frame to add(). Levels are settled in render(), which scales by
 * the loudest value, so a new loud sound makes all the others quieter. The noise generator's state
 * is shared too, so the order of the calls affects the exact samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Tau = 6.283185307179586;
}

Synth::Synth(int rate, int channels, double lengthMs)
    : rate(rate), channels(channels), frames(static_cast<long>(lengthMs * rate / 1000.0)),
      mixBuffer(static_cast<size_t>(frames) * 2, 0.0f) {}

// A linear congruential generator; its top 24 bits, divided by 2^23 and less 1, give values from
// -1 up to just under 1.
double Synth::noise() {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 8388608.0 - 1.0;
}

// Frames outside the buffer are dropped, so a sound may start before the music or ring past its
// end.
void Synth::add(long frame, double left, double right) {
    if (frame < 0 || frame >= frames) return;
    mixBuffer[frame * 2] += static_cast<float>(left);
    mixBuffer[frame * 2 + 1] += static_cast<float>(right);
}

void Synth::kick(double ms) {
    const long start = frameAt(ms);
    double phase = 0;
    for (long i = 0; i < rate * 0.16; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double frequency = 45 + 110 * std::exp(-t * 30);
        // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed step by step to keep
        // the wave continuous.
        phase += Tau * frequency / rate;
        double v = std::sin(phase) * std::exp(-t * 14) * 0.9;
        if (t < 0.004) v += noise() * 0.5 * (1 - t / 0.004);  // the beater's click
        add(start + i, v, v);
    }
}

void Synth::snare(double ms) {
    const long start = frameAt(ms);
    double previous = 0;
    for (long i = 0; i < rate * 0.12; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double n = noise();
        // The difference between neighbouring noise values weakens the low frequencies and leaves
        // a bright hiss. It dies away faster than the 190 Hz tone under it.
        const double bright = n - previous;
        previous = n;
        const double v = bright * 0.35 * std::exp(-t * 70) + std::sin(Tau * 190 * t) * 0.3 * std::exp(-t * 30);
        add(start + i, v, v);
    }
}

void Synth::hat(double ms, double level) {
    const long start = frameAt(ms);
    double previous = 0;
    for (long i = 0; i < rate * 0.035; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double n = noise();
        const double v = (n - previous) * level * std::exp(-t * 120);
        previous = n;
        add(start + i, v * 0.8, v);
    }
}

void Synth::tick(double ms, double pitch, double pan) {
    const long start = frameAt(ms);
    for (long i = 0; i < rate * 0.04; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = std::sin(Tau * pitch * t) * 0.35 * std::exp(-t * 90);
        if (t < 0.004) v += noise() * 0.45 * (1 - t / 0.004);
        // Pan moves level from one side to the other: at -0.6 the factors are 1.12 left and 0.28
        // right.
        add(start + i, v * (1 - pan) * 0.7, v * (1 + pan) * 0.7);
    }
}

void Synth::bass(double ms, double durationMs, double frequency) {
    const long start = frameAt(ms);
    const long length = static_cast<long>(durationMs * rate / 1000.0);
    for (long i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises in 2.5 ms, decays, and closes over the last 10 ms; without the ramps at both ends
        // the note would click.
        const double envelope = std::min(1.0, t * 400) * std::exp(-t * 5) * std::min(1.0, (length - i) / (rate * 0.01));
        double v = 0;
        for (int h = 1; h <= 4; ++h) v += std::sin(Tau * frequency * h * t) / h;
        add(start + i, v * 0.16 * envelope, v * 0.16 * envelope);
    }
}

void Synth::pad(double ms, double durationMs, const std::vector<double>& frequencies) {
    const long start = frameAt(ms);
    const long length = static_cast<long>(durationMs * rate / 1000.0);
    for (long i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::min(1.0, t * 3) * std::min(1.0, (length - i) / (rate * 0.3));
        double left = 0, right = 0;
        for (size_t k = 0; k < frequencies.size(); ++k) {
            // The two sides are tuned 0.2% apart in opposite directions, which widens the sound:
            // 440 Hz becomes 440.88 left and 439.12 right.
            left += std::sin(Tau * frequencies[k] * t * 1.002);
            right += std::sin(Tau * frequencies[k] * t * 0.998);
        }
        add(start + i, left * 0.025 * envelope, right * 0.025 * envelope);
    }
}

void Synth::lead(double ms, double durationMs, double frequency) {
    const long start = frameAt(ms);
    const long length = static_cast<long>(durationMs * rate / 1000.0);
    for (long i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double vibrato = 1 + 0.004 * std::sin(Tau * 5.5 * t) * std::min(1.0, t * 2);
        const double envelope = std::min(1.0, t * 200) * (0.7 + 0.3 * std::exp(-t * 6)) *
                                std::min(1.0, (length - i) / (rate * 0.02));
        double v = 0;
        // Odd harmonics at 1/h make a hollow tone close to a square wave, unlike the bass with its
        // even ones.
        for (int h = 1; h <= 7; h += 2) v += std::sin(Tau * frequency * vibrato * h * t) / h;
        add(start + i, v * 0.12 * envelope, v * 0.12 * envelope);
    }
}

std::vector<int16_t> Synth::render() const {
    // The floor keeps a silent mix from dividing by zero.
    float peak = 0.0001f;
    for (float v : mixBuffer) peak = std::max(peak, std::fabs(v));
    // The peak lands at 0.89 of full scale, about 29163, before the fade, which can only lower it.
    const double gain = 0.89 / peak;
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    const long fade = rate * 2;
    for (long i = 0; i < frames; ++i) {
        // Falls in a straight line over the last two seconds; music shorter than that starts
        // already turned down.
        const double envelope = std::min(1.0, static_cast<double>(frames - i) / fade);
        const double left = mixBuffer[i * 2] * gain * envelope;
        const double right = mixBuffer[i * 2 + 1] * gain * envelope;
        if (channels == 1) {
            out[i] = static_cast<int16_t>(std::lround((left + right) * 0.5 * 32767));
        } else {
            out[i * 2] = static_cast<int16_t>(std::lround(left * 32767));
            out[i * 2 + 1] = static_cast<int16_t>(std::lround(right * 32767));
        }
    }
    return out;
}
