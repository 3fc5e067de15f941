// Encodes 16-bit PCM into an MP3 file with the LAME library (for our
// fixtures and the demo mix; the game itself only decodes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mp3Options {
    int kbps = 96;          // constant bit rate
    std::string title;      // written as an ID3v2 tag at the front when not empty
    bool infoFrame = true;  // a leading Xing/LAME frame holding the stream's length
    // Drops the encoder's and the decoder's delay from the front, so that a
    // plain decoder's output lines up with the samples given (for music
    // that charts are timed against).
    bool alignToDecoder = false;
};

// samples: interleaved, channels (1 or 2) per frame, at rate (an MP3 rate).
bool writeMp3(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
              const Mp3Options& options = {});
