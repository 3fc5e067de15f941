// The songs on disk: "./songs/<mix>/<song>/" folders, each with one step
// file and a music file; and the one song to be played.
#pragma once

#include "SongInfo.h"

#include <string>
#include <vector>

// Replaces out with dir's entry names in byte order (filtered by the text
// after their last "." when ext is not empty); false when dir is unreadable.
bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext);

// What keeps a song folder out of its mix's list.
enum class SongProblem {
    None,
    FolderUnreadable,    // no folder of that name can be read
    NoStepFile,          // no file ending in ".dwi"
    SeveralStepFiles,    // more than one ".dwi" file
    NoMusic,             // no ".ogg" and no ".mp3" file
    StepFileUnreadable,  // the step file cannot be opened
    InvalidTempo,        // "#BPM:" missing, zero, negative or not a number
};

// Loads one song folder into song (header only, or charts too) and says
// what kept it out, logging nothing of its own; song.musicPath is set
// whenever a music file was found, and stepFile (when given) whenever the
// one step file was.
SongProblem readSongFolder(SongInfo& song, const std::string& folder, bool headerOnly,
                           std::string* stepFile = nullptr);
// readSongFolder, with the console line of a folder that is left out.
bool loadSong(SongInfo& song, const std::string& folder, bool headerOnly);

// The header-only song list of the mix "songs/<mixName>/".
std::vector<SongInfo> scanMix(const std::string& mixName);

// The song the player chose, filled in full; lives for the whole run.
extern SongInfo SongToPlay;
