// Scores benchmark: reading, and saving, the scores file of a large
// collection, 10 000 songs of four charts each, as the game does once at
// start-up and after every song. The goal is a read within 100 ms on a
// desktop; the file's size is printed beside the figures.
#include "library/Scores.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Songs = 10000;
std::string Workspace;  // a fresh folder, removed at the end
std::string FilePath;

// Folder names of a realistic length: a mix, an artist and a title.
ScoreBook largeBook() {
    ScoreBook book;
    for (int song = 0; song < Songs; ++song) {
        const std::string folder = "Mix " + std::to_string(song / 200) + "/Some Artist - A Song Title " +
                                   std::to_string(song);
        for (uint8_t difficulty = 1; difficulty <= 4; ++difficulty) {
            const int32_t score = (song * 7919 + difficulty * 104729) % 1000001;
            book.noteFinished(folder, difficulty, FinishedGame{score, gradeFor(score, false, false), score % 3 == 0,
                                                               score % 5 != 0});
        }
    }
    return book;
}

void ReadScores(benchmark::State& state) {
    ScoreBook book;
    for (auto _ : state) {
        book.read(FilePath);
        benchmark::DoNotOptimize(book.size());
    }
    if (book.size() != 4u * Songs) state.SkipWithError("not every record was read");
    state.counters["records"] = static_cast<double>(book.size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(FilePath));
}

void SaveScores(benchmark::State& state) {
    ScoreBook book;
    book.read(FilePath);
    for (auto _ : state) {
        if (!book.save(nullptr, FilePath)) state.SkipWithError("the save failed");
    }
}

}  // namespace

BENCHMARK(ReadScores)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveScores)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::string pattern = (fs::temp_directory_path() / "steplane-scores-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    Workspace = pattern;
    FilePath = Workspace + "/scores";
    if (!largeBook().save(nullptr, FilePath)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Workspace, ignored);
    return 0;
}
