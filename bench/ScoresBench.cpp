// Scores benchmark: reading, and saving, the scores file of a large
// collection, 10 000 songs of four charts each, as the game does once at
// start-up and after every song. The goal is a read within 100 ms on a
// desktop; the file's size is printed beside the figures. Then the same
// for a file of 1 000 000 records, five times what the game holds in
// memory: the rest is carried through every save from the file itself.
#include "scores/Scores.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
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
std::string MillionPath;
constexpr size_t MillionRecords = 1000000;

// The peak resident memory of the process so far, in MB.
double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Written line by line: no book holds a million records.
bool writeMillionFile(const std::string& path) {
    FILE* file = fopen(path.c_str(), "w");
    if (!file) return false;
    fputs("steplane scores 1\n", file);
    const char* const difficulties[] = {"basic", "another", "maniac", "smaniac"};
    for (size_t k = 0; k < MillionRecords; ++k) {
        fprintf(file, "Mix %zu/Some Artist - A Song Title %zu\t%s\t%zu\tB\tno\t3\t2\n", k / 800, k / 4,
                difficulties[k % 4], k % 1000001);
    }
    return fclose(file) == 0;
}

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

void ReadMillionScores(benchmark::State& state) {
    ScoreBook book;
    for (auto _ : state) {
        book.read(MillionPath);
        benchmark::DoNotOptimize(book.size());
    }
    state.counters["records_held"] = static_cast<double>(book.size());
    state.counters["records_left_in_file"] = static_cast<double>(book.unloadedLines);
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(MillionPath));
    state.counters["peak_mb"] = peakMb();
}

// A game on a chart the read left in the file, then the save that carries
// the other 800 000 records over.
void SaveMillionScores(benchmark::State& state) {
    ScoreBook book;
    book.read(MillionPath);
    book.noteFinished("Mix 1249/Some Artist - A Song Title 249999", 4,
                      FinishedGame{990000, Grade::AA, true, true});
    for (auto _ : state) {
        if (!book.save(nullptr, MillionPath)) state.SkipWithError("the save failed");
    }
    state.counters["peak_mb"] = peakMb();
}

}  // namespace

BENCHMARK(ReadScores)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveScores)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMillionScores)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveMillionScores)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    std::string pattern = (fs::temp_directory_path() / "steplane-scores-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    Workspace = pattern;
    FilePath = Workspace + "/scores";
    MillionPath = Workspace + "/million";
    if (!largeBook().save(nullptr, FilePath) || !writeMillionFile(MillionPath)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Workspace, ignored);
    return 0;
}
