// What one run of the program keeps between its scenes: the player's
// options, the scores, and what the player has chosen (the mix, the song
// read in full, the difficulty). The program's top owns the one session
// of a run and hands it to every scene it makes; the menus set the
// choices, the game and the results read them. A test makes its own.
#pragma once

#include "charts/SongInfo.h"
#include "library/PlayerOptions.h"
#include "library/Scores.h"
#include "library/SongDetails.h"

#include <cstdint>
#include <optional>
#include <string>

struct Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the settings file into options and the scores file into scores;
    // an offset given on the command line then wins over the file's.
    void readStored();

    PlayerOptions options;  // as the settings file keeps them
    ScoreBook scores;       // read at start-up, saved after every game
    SongDetailsBook details;  // what the song select has learnt of each song folder, kept for the run
    // The offset given on the command line, for this run only; none when
    // the settings file's stands.
    std::optional<int32_t> offsetArgument;

    std::string chosenMix;         // folder name of the mix being played
    uint16_t savedMixIndex = 0;    // the mix chosen last, highlighted when the mix select opens
    uint16_t savedSongIndex = 0;   // the song chosen last: its place in the song select's list, in the order shown
    ChartId chosenDifficulty = Basic;  // the chart chosen last: its kind, and an Edit's description
    SongInfo songToPlay;           // the song the player chose, filled in full
};
