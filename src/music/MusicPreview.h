// A song's preview: its music played from the sample start for the song's
// stretch, and again from there each time the stretch is over or the music
// ends; music that ends too soon after the sample start (which then lies
// past its end) loops from 0:00 instead. The one music stream of the
// mixer plays it.
#pragma once

#include <cstdint>
#include <string>

class MusicPreview {
public:
    // Stops what plays and starts the file at path from sampleStart seconds
    // on, for stretchSeconds (0: to the music's end).
    void play(const std::string& path, double sampleStart, double stretchSeconds);
    // Starts the stretch again once it is over; called every frame.
    void keepLooping();

private:
    // Plays the music once from the sample start, or from 0:00.
    void start(bool fromZero);

    std::string musicPath;
    double sampleStart = 0;
    double stretchSeconds = 0;
    uint32_t startedAt = 0;  // ticks when the stretch last began
    bool fromZero = false;   // the stretch last began at 0:00
    // The music loaded is the file from a frame before the sample start on
    // (an MP3); a seek of seek seconds into it reaches the sample start.
    bool windowed = false;
    double seek = 0;
};
