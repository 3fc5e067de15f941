// What steplane-check found in a songs folder: mix by mix, one entry per
// song folder, with the reason a song is left out and the warnings.
#pragma once

#include <string>
#include <vector>

// One finding, with a stable code for scripts and plain words for people.
struct Finding {
    std::string code;
    std::string text;
};

struct ChartOffer {
    std::string difficulty;  // "BEGINNER", "BASIC" to "SMANIAC", "EDIT \"description\""
    int rating = 0;
    size_t steps = 0;  // taps and holds (rolls among them)
    size_t rolls = 0;
    size_t mines = 0;
};

struct SongReport {
    std::string folder;  // the song folder's name inside its mix
    bool playable = false;
    Finding reason;  // why the game leaves it out (playable: empty)
    std::string gameLine;  // the game's console line as it leaves it out (playable: empty)
    std::string brief;     // the song select's few words on it, when it is the first left out
    std::string title, artist;
    std::vector<ChartOffer> charts;
    std::string musicFile;     // name inside the folder; empty when none
    double musicSeconds = -1;  // as the game decodes it; below 0 when it cannot
    std::vector<Finding> warnings;
};

struct MixReport {
    std::string name;
    std::vector<Finding> warnings;
    std::vector<SongReport> songs;
};

struct PackReport {
    std::string songsFolder;
    bool readable = false;
    // Why the mix select would be empty, in its own rows; none when it lists a mix.
    std::vector<std::string> noMix;
    // The folder holds song folders, not mixes: it was checked as one mix.
    bool onePack = false;
    std::vector<MixReport> mixes;

    size_t songCount() const;
    size_t playableCount() const;
    size_t warningCount() const;
};
