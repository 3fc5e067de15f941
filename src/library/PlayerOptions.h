// The player's options as the settings file keeps them: the audio offset,
// the scroll speed and the life rule. The session holds one; the settings
// file's reading fills it and its writing stores it.
#pragma once

#include "ScrollSpeed.h"
#include "music/PracticeRate.h"

#include <cstdint>

struct PlayerOptions {
    // Milliseconds the music is heard after it is played (negative: before).
    // The game's song clock runs this much behind the mixer.
    int32_t audioOffsetMs = 0;
    // How many times faster than the tempo's own speed the arrows scroll, in
    // halves: x1, x1.5, x2 and x3 are 2, 3, 4 and 6 (SpeedChoices). The
    // judgement does not change.
    uint8_t speedHalves = 2;
    // No fail: the song plays to its end whatever the life, and never counts as cleared.
    bool noFail = false;
    // How fast the arrows scroll: a multiple of the chart's own scroll, or
    // a constant speed. The judgement does not change.
    ScrollSpeed speed;
    // The pads at the far end of the lanes, the arrows coming the other way.
    bool reverse = false;
    // How fast the song is played for practice (in hundredths: 1.0x as written).
    PracticeRate rate;
};
