// steplane-chart [--header-only] FILE.dwi: prints as JSON what the game
// reads from a step file.
#include "common/Json.h"
#include "songs/DwiReader.h"
#include "songs/SongLibrary.h"

#include <cstdio>
#include <string>

namespace {

const char* const DifficultyLabels[] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC"};

void printSong(const SongInfo& song) {
    printf("{\"title\": %s, \"artist\": %s, \"gap\": %d, \"bpm\": %s, \"sampleStart\": %s,",
           jsonQuoted(song.title).c_str(), jsonQuoted(song.artist).c_str(), song.gap,
           jsonNumber(song.bpm).c_str(), jsonNumber(song.sampleStart).c_str());
    printf(" \"tempoChanges\": [");
    for (size_t i = 0; i < song.tempoChanges.size(); ++i) {
        printf("%s{\"beat\": %s, \"bpm\": %s}", i ? ", " : "",
               jsonNumber(song.tempoChanges[i].beat).c_str(), jsonNumber(song.tempoChanges[i].bpm).c_str());
    }
    printf("], \"freezes\": [");
    for (size_t i = 0; i < song.freezes.size(); ++i) {
        printf("%s{\"beat\": %s, \"length\": %s}", i ? ", " : "", jsonNumber(song.freezes[i].beat).c_str(),
               jsonNumber(song.freezes[i].length).c_str());
    }
    printf("], \"charts\": [");
    for (int d = 0; d < DifficultyCount; ++d) {
        const Chart& chart = song.charts[d];
        printf("%s{\"difficulty\": \"%s\", \"rating\": %d, \"items\": [", d ? ", " : "",
               DifficultyLabels[d], chart.rating);
        bool first = true;
        for (StepSongItem* item : chart.items) {
            printf("%s{\"kind\": \"%s\", \"direction\": %d, \"time\": %s, \"beat\": %s", first ? "" : ", ",
                   item->kind == ItemHold ? "hold" : "tap", item->direction,
                   jsonNumber(item->time).c_str(), jsonNumber(item->beat).c_str());
            if (item->kind == ItemHold) {
                printf(", \"endTime\": %s", jsonNumber(static_cast<StepSongHold*>(item)->getEndTime()).c_str());
            }
            printf("}");
            first = false;
        }
        printf("]}");
    }
    printf("]}\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool headerOnly = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--header-only") {
            headerOnly = true;
        } else {
            path = argv[i];
        }
    }
    if (!path) {
        fprintf(stderr, "usage: steplane-chart [--header-only] FILE.dwi\n");
        return 2;
    }
    // Prepared as the game prepares a song before reading its step file.
    SongInfo& song = SongToPlay;
    song.clearCharts();
    if (!readDwi(song, path, headerOnly)) {
        fprintf(stderr, "steplane-chart: cannot open %s\n", path);
        return 1;
    }
    printSong(song);
    return 0;
}
