// Checks a songs folder the way the game reads it: which songs the song
// select lists, why the others are left out, and what the game reads
// differently from what a step file's author may have meant.
#pragma once

#include "PackReport.h"

#include <string>

// Characters of a song-select row (320 pixels of 8-pixel glyphs).
constexpr size_t SongSelectRowCharacters = 40;

// The report for songsFolder ("./songs" in the game). Times every
// playable song's music in the mixer's output format, from its headers
// (decoding it only when they leave its length unsure), so that format
// must be answerable (devices().querySpec).
PackReport checkSongsFolder(const std::string& songsFolder);
