/*
 * Resets zero times and beats; direction, kind and roll stay.
 */
#include "StepSongItem.h"

void StepSongItem::reset() {
    time = 0;
    beat = 0;
}

void StepSongHold::reset() {
    StepSongItem::reset();
    endTime = 0;
    endBeat = 0;
}
