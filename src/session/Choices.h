// What the player has chosen, shared by the scenes of a run: the mix, the
// song (read in full) and its chart. Set by the menus, read by the
// game and the results.
#pragma once

#include "charts/SongInfo.h"

#include <cstdint>
#include <string>

extern std::string ChosenMix;     // folder name of the mix being played
extern uint16_t SavedSongIndex;   // the song chosen last, in the mix's listing order
extern ChartId ChosenDifficulty;  // the chart chosen last: its kind, and an Edit's description
// The song the player chose, filled in full; lives for the whole run.
extern SongInfo SongToPlay;

