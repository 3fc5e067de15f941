// The songs on disk: "./songs/<mix>/<song>/" folders, each with one step
// file and a music file.
#pragma once

#include "charts/SongInfo.h"

#include <string>
#include <vector>

// Replaces out with dir's entry names in byte order (filtered by the text
// after their last "." in any case, when ext, in lower case, is not empty);
// false when dir is unreadable.
bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext);

// What keeps a song folder out of its mix's list.
enum class SongProblem {
    None,
    NotAFolder,          // the entry is no folder
    FolderUnreadable,    // a folder that cannot be read
    NoStepFile,          // no file ending in ".ssc", ".sm" or ".dwi"
    SeveralStepFiles,    // more than one file of the kind taken
    NoMusic,             // no ".ogg" and no ".mp3" file, nor the one "#MUSIC:" names
    StepFileUnreadable,  // the step file cannot be opened
    StepFileNotRegular,  // a fifo, device or folder has the step file's name
    StepFileTooLarge,    // the step file is larger than StepFileByteCap
    StepFileEmpty,       // the step file holds no byte
    MusicNotRegular,     // a fifo, device or folder has the music file's name
    MusicUnreadable,     // the music file cannot be opened
    InvalidTempo,        // no tempo that is a number above 0
};

// A song folder's step file is its ".ssc", else its ".sm", else its ".dwi"
// (extensions in any case). The kind of path in lower case ("ssc", "sm",
// "dwi"), or empty when it is none of them.
std::string stepFileKindOf(const std::string& path);

// Loads one song folder into song (header only, or charts too) and says
// what kept it out; the song's decoded music is left as it is. The music is the file the step file's "#MUSIC:" names
// when the folder holds it, else the folder's first ".ogg", else its first
// ".mp3". Logs nothing of its own; song.musicPath is set
// whenever a music file was found, and stepFile (when given) whenever the
// one step file was.
SongProblem readSongFolder(SongInfo& song, const std::string& folder, bool headerOnly,
                           std::string* stepFile = nullptr);
// A path's file name: what follows its last "/".
std::string fileNameOf(const std::string& path);

// The console line (without its "\n") of a song folder that problem keeps
// out, as loadSong writes it and steplane-check quotes it; empty for None.
std::string problemLine(SongProblem problem, const std::string& folder, const std::string& stepFile,
                        const std::string& musicPath);
// readSongFolder, with the console line of a folder that is left out; what
// kept it out goes to problem when given.
bool loadSong(SongInfo& song, const std::string& folder, bool headerOnly, SongProblem* problem = nullptr);
// loadSong of the whole song to play: the music decoded for it before (a
// round of the same folder) is kept, the music of another folder let go first.
bool loadSongToPlay(SongInfo& song, const std::string& folder);
// What kept the song folder name out, in a few words for a screen ("no step
// file in 'Foo'"); empty for None.
std::string problemInBrief(SongProblem problem, const std::string& name);
// What the song select of a mix with no song folder at all says.
constexpr const char* NoSongFolders = "no song folders in this mix";
// The path names a folder that can be looked into.
bool isFolder(const std::string& path);

// Why the songs folder offers no mix, in the rows the mix select shows and
// steplane-check prints; listed tells whether its listing could be read.
std::vector<std::string> whyNoMix(const std::string& songsFolder, bool listed);
// Why the music at path cannot be played ("cannot be read", "cannot be
// decoded"), as the song select and steplane-check say it; empty when it
// opens, or when the mixer is closed and nothing can be told.
std::string musicProblemOf(const std::string& path);

// The header-only song list of the mix "songs/<mixName>/".
std::vector<SongInfo> scanMix(const std::string& mixName);
