// A small synthesizer for the demo songs: drums, bass, pads and leads
// mixed into a float buffer at millisecond positions.
#pragma once

#include <cstdint>
#include <vector>

class Synth {
public:
    Synth(int rate, int channels, double lengthMs);

    void kick(double ms);
    void snare(double ms);
    void hat(double ms, double level);
    // A short pitched tick (woodblock); pan from -1 (left) to 1 (right).
    void tick(double ms, double pitch, double pan);
    void bass(double ms, double durationMs, double frequency);
    void pad(double ms, double durationMs, const std::vector<double>& frequencies);
    void lead(double ms, double durationMs, double frequency);

    // The mix as 16-bit samples, normalised, with a fade at the end.
    std::vector<int16_t> render() const;

private:
    void add(long frame, double left, double right);
    long frameAt(double ms) const { return static_cast<long>(ms * rate / 1000.0); }
    double noise();

    int rate;
    int channels;
    long frames;
    std::vector<float> mixBuffer;  // interleaved stereo
    uint32_t seed = 0x2545F491;
};
