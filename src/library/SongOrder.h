// The orders the song select lists a mix in, as the settings file names
// them: by title, by artist, by tempo (the highest), by the rating of the
// chosen difficulty.
#pragma once

#include <cstdint>
#include <string>

enum class SongOrder : uint8_t { Title, Artist, Tempo, Rating };

// "title", "artist", "tempo", "rating".
const char* songOrderName(SongOrder order);
// The order a settings value names (either letter case, blanks around it
// allowed); false, order untouched, for anything else.
bool parseSongOrder(const std::string& text, SongOrder& order);
// The order after this one, round from rating back to title.
SongOrder nextSongOrder(SongOrder order);
