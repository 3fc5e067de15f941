// What the player has chosen, shared by the scenes of a run: the mix, the
// song (read in full) and the difficulty. Set by the menus, read by the
// game and the results.
#pragma once

#include "charts/SongInfo.h"

#include <cstdint>
#include <string>

extern std::string ChosenMix;     // folder name of the mix being played
extern uint16_t SavedSongIndex;   // the song chosen last, in the mix's listing order
extern uint8_t ChosenDifficulty;  // 1 to 4
// The song the player chose, filled in full; lives for the whole run.
extern SongInfo SongToPlay;

