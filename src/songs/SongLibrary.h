// The songs on disk: "./songs/<mix>/<song>/" folders, each with one step
// file and a music file; and the one song to be played.
#pragma once

#include "SongInfo.h"

#include <string>
#include <vector>

// Replaces out with dir's entry names in byte order (filtered by the text
// after their last "." when ext is not empty); false when dir is unreadable.
bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext);

// Loads one song folder into song (header only, or charts too); logs why
// and returns false when the folder is not a playable song.
bool loadSong(SongInfo& song, const std::string& folder, bool headerOnly);

// The header-only song list of the mix "songs/<mixName>/".
std::vector<SongInfo> scanMix(const std::string& mixName);

// The song the player chose, filled in full; lives for the whole run.
extern SongInfo SongToPlay;
