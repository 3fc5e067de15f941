/*
 * Works out a song's music length, music problem and chart counts on the first request and keeps
 * them by folder, so later requests for that folder read no file.
 */
#include "SongDetails.h"

#include "SongLibrary.h"
#include "music/MusicLength.h"

const ChartDetails& SongDetails::chart(int place) const {
    static const ChartDetails none;
    return place >= 0 && static_cast<size_t>(place) < charts.size() ? charts[static_cast<size_t>(place)] : none;
}

const SongDetails* SongDetailsBook::find(const SongInfo& song) const {
    const auto found = byFolder.find(song.folder);
    return found == byFolder.end() ? nullptr : &found->second;
}

// The entry goes into the map before anything is read, so a failed read is kept as well and not
// tried again by later calls.
const SongDetails& SongDetailsBook::learn(const SongInfo& song) {
    if (const SongDetails* known = find(song)) return *known;
    SongDetails& details = byFolder[song.folder];
    if (!song.musicPath.empty()) {
        const double ms = probeMusicMs(song.musicPath);
        // A negative length leaves seconds at -1; 215500 ms gives 215.5.
        if (ms >= 0) details.seconds = ms / 1000;
        details.musicProblem = ms >= 0 ? "" : musicProblemOf(song.musicPath);
    }
    // The header-only copy has no step items: the whole file is read again.
    SongInfo full;
    const bool read = readSongFolder(full, song.folder, false) == SongProblem::None;
    details.charts.resize(full.charts.size());
    for (size_t c = 0; read && c < full.charts.size(); ++c) {
        details.charts[c] = {full.charts[c].stepCount(), full.charts[c].rollCount(), full.charts[c].mines.size()};
    }
    freeMusic(full);
    return details;
}
