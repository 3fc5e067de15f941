// steplane-tone OUT.ogg|OUT.mp3 RATE CHANNELS SECONDS [SERIAL [COMMENT]]: writes
// a test signal as Ogg Vorbis or MP3 (by the extension), a slow sweep per
// channel, for decoder fixtures and benchmarks. SERIAL numbers an Ogg stream
// (1 by default); the links of a chained file need different ones. COMMENT
// bytes of one more comment ("COMMENT=xxx...") make its comment header as
// large as wanted.
// Kept apart from the game's decoder: the encoder's floating-point Vorbis
// library and the game's integer one share symbol names.
#include "common/Mp3Encoder.h"
#include "common/OggEncoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 5 || argc > 7) {
        fprintf(stderr, "usage: steplane-tone OUT.ogg|OUT.mp3 RATE CHANNELS SECONDS [SERIAL [COMMENT]]\n");
        return 2;
    }
    const int rate = atoi(argv[2]);
    const int channels = atoi(argv[3]);
    const double seconds = atof(argv[4]);
    const int serial = argc >= 6 ? atoi(argv[5]) : 1;
    const long commentBytes = argc == 7 ? atol(argv[6]) : 0;
    if (rate <= 0 || channels <= 0 || seconds < 0 || commentBytes < 0) return 2;
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * channels);
    double phase[8] = {};
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double frequency = 220.0 * (c + 1) + 200.0 * i / rate;
            phase[c % 8] += 2 * M_PI * frequency / rate;
            samples[i * channels + c] = static_cast<int16_t>(12000 * std::sin(phase[c % 8]));
        }
    }
    const size_t length = strlen(argv[1]);
    if (length > 4 && strcmp(argv[1] + length - 4, ".mp3") == 0) {
        Mp3Options options;
        options.title = "steplane tone";
        return writeMp3(argv[1], samples, channels, rate, options) ? 0 : 1;
    }
    std::vector<std::string> comments = {"TITLE=steplane tone"};
    if (commentBytes > 0) comments.push_back("COMMENT=" + std::string(static_cast<size_t>(commentBytes), 'x'));
    return writeOgg(argv[1], samples, channels, rate, 0.2f, comments, serial) ? 0 : 1;
}
