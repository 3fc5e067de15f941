// What the player has chosen, shared by the scenes of a run: the mix, the
// song (read in full, its music decoded when the game starts) and the
// difficulty. Set by the menus, read by the game and the results.
#pragma once

#include "charts/SongInfo.h"
#include "music/MusicStream.h"

#include <cstdint>
#include <memory>
#include <string>

extern std::string ChosenMix;     // folder name of the mix being played
extern uint16_t SavedSongIndex;   // the song chosen last, in the mix's listing order
extern uint8_t ChosenDifficulty;  // 1 to 4
// The song the player chose, filled in full; lives for the whole run.
extern SongInfo SongToPlay;

// The decode of SongToPlay's music that the loading screen began, for the
// game to play on with while the rest is decoded.
struct StartedMusic {
    std::string path;                     // the music file tried; empty when none was
    std::unique_ptr<MusicStream> stream;  // none when the file could not be opened
};
extern StartedMusic SongToPlayMusic;
