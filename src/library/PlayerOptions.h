// The player's options: the audio offset, the scroll speed, the life rule,
// reverse, the practice rate and the song list's order. The session holds
// one; the settings file's reading fills it and its writing stores it (all
// but the practice rate, which a run starts at 1.0x).
#pragma once

#include "ScrollSpeed.h"
#include "SongOrder.h"
#include "music/PracticeRate.h"

#include <cstdint>

struct PlayerOptions {
    // Milliseconds the music is heard after it is played (negative: before).
    // The game's song clock runs this much behind the mixer.
    int32_t audioOffsetMs = 0;
    // How fast the arrows scroll: a multiple of the chart's own scroll, or
    // a constant speed. The judgement does not change.
    ScrollSpeed speed;
    // No fail: the song plays to its end whatever the life, and never counts as cleared.
    bool noFail = false;
    // The pads at the far end of the lanes, the arrows coming the other way.
    bool reverse = false;
    // How fast the song is played for practice (in hundredths: 1.0x as written).
    PracticeRate rate;
    // How the song select lists a mix.
    SongOrder order = SongOrder::Title;
};
