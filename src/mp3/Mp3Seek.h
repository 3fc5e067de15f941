// Where an MP3 preview starting some seconds in begins in the file, found by
// walking the frames' headers: no frame is decoded on the way.
#pragma once

#include <cstdint>
#include <string>

struct Mp3Place {
    uint64_t offset = 0;       // the first byte to play from: a frame's start
    double leadSeconds = 0;    // a seek this far into those bytes reaches the point
};

// The point is the first frame starting at or after seconds, counted as
// SDL_mixer's MP3 seek counts (the info frame as a frame of silence, the
// position in whole microseconds). The bytes start leadFrames before it,
// so that a decoder seeking through them fills its bit reservoir and
// overlap as a seek from the file's start would. False when the file is
// not readable MP3 or ends before the point.
bool findMp3Place(const std::string& path, double seconds, int leadFrames, Mp3Place& place);
