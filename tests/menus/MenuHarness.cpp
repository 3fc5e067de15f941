/*
 * Writes small song folders and schedules key presses on the simulated clock, which a test then
 * plays out through frames().
 */
#include "MenuHarness.h"

#include <algorithm>

void writeSong(const std::string& folder, const std::string& title, int rating, double sampleStart,
               bool realMusic) {
    // Rating 3 gives BASIC 3 and MANIAC 7; with no ANOTHER chart, a right press goes straight to
    // MANIAC.
    writeFile(folder + "/steps.dwi", "#TITLE:" + title + ";\n#BPM:125;\n#GAP:1888;\n#SAMPLESTART:" +
                                         std::to_string(sampleStart) + ";\n#SINGLE:BASIC:" +
                                         std::to_string(rating) + ":4020;\n#SINGLE:MANIAC:" +
                                         std::to_string(rating + 4) + ":4020;\n");
    if (realMusic) {
        makeTone(folder + "/music.ogg", 22050, 1, 4);
    } else {
        writeFile(folder + "/music.ogg", "");
    }
}

void tap(SimulatedDevices& machine, uint32_t at, int key, uint32_t holdMs) {
    // With holdMs 0 both events carry the same time, the press queued first.
    machine.keyAt(at, true, key);
    machine.keyAt(at + holdMs, false, key);
}
