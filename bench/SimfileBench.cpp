// Reads every step file of a folder tree whole, as the game reads the song
// it is about to play, round after round: bench-simfiles FOLDER [ROUNDS].
// Prints the median milliseconds of a round (all files once) as JSON.
#include "stepfiles/SimfileReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bench-simfiles FOLDER [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".sm" || extension == ".ssc") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<double> times;
    size_t items = 0;
    SongInfo song;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        items = 0;
        for (const std::string& file : files) {
            song.clearCharts();
            if (!readSimfile(song, file, false)) return 1;
            for (const Chart& chart : song.charts) items += chart.items.size() + chart.mines.size();
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    printf("{\"median\":%.3f,\"files\":%zu,\"items\":%zu}\n", times[times.size() / 2], files.size(), items);
    return 0;
}
