// What the song select shows of a song beyond its header: how long its
// music plays, whether it can be played, and each chart's steps. Learnt
// when the song is first asked about (the music's headers and the whole
// step file are read), and kept by folder for the run, so that a mix
// visited again shows them at once.
#pragma once

#include "charts/SongInfo.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What one chart holds.
struct ChartDetails {
    size_t steps = 0;
    size_t rolls = 0;
    size_t mines = 0;
};

struct SongDetails {
    double seconds = -1;  // the music's length; below 0: not known
    // Why the music cannot be played ("cannot be decoded"); empty when it
    // can, or when that is not known (the mixer closed).
    std::string musicProblem;
    // One per chart of the song, in the order of its charts; all empty
    // when the step file could not be read again.
    std::vector<ChartDetails> charts;

    // The counts of the song's chart at that place in its charts (empty
    // ones for a place the song lacks).
    const ChartDetails& chart(int place) const;
};

class SongDetailsBook {
public:
    // The details of the song's folder learnt so far; none before learn.
    const SongDetails* find(const SongInfo& song) const;
    // The details of the song's folder, learnt first when they are not known yet.
    const SongDetails& learn(const SongInfo& song);

private:
    std::map<std::string, SongDetails> byFolder;
};
