// Song benchmarks, each against its own floor on the same input:
// decoding a 3-minute 44100 Hz stereo song against a bare Tremor decoding
// loop over the same file (the cost of our picking and buffering), and the
// header-only scan of a 200-song mix made of real step files against simply
// reading those files. Both ratios are printed at the end, each the median
// of pairs timed back to back so that a drifting machine speed cancels out.
#include "platform/Platform.h"
#include "songs/DwiReader.h"
#include "songs/MusicDecoder.h"
#include "songs/SongLibrary.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <tremor/ivorbisfile.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MixSize = 200;
const char* const MixName = "Real";

std::string Workspace;                // a fresh folder, removed at the end
std::string Song;                     // the 3-minute song
std::vector<std::string> StepFiles;  // the mix's step files, in scan order

// The real step files kept beside the repository, in name order.
std::vector<fs::path> realStepFiles() {
    std::vector<fs::path> files;
    const fs::path shared = fs::path(STEPLANE_SHARED_DIR) / "realdata" / "dwi";
    if (!fs::exists(shared)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
        if (entry.is_regular_file() && entry.path().extension() == ".dwi") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool prepare() {
    char pattern[] = "/tmp/steplane-bench-songs-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    Workspace = pattern;
    Song = Workspace + "/song.ogg";
    const std::string command =
        std::string(STEPLANE_TOOL_RUNNER) + STEPLANE_BUILD_DIR + "/tools/steplane-tone " + Song + " 44100 2 180";
    if (std::system(command.c_str()) != 0) return false;
    const std::vector<fs::path> real = realStepFiles();
    if (real.empty()) {
        fprintf(stderr, "no real step files under %s\n", STEPLANE_SHARED_DIR);
        return false;
    }
    for (int i = 0; i < MixSize; ++i) {
        const std::string folder = Workspace + "/songs/" + MixName + "/song" + std::to_string(1000 + i);
        fs::create_directories(folder);
        FILE* music = fopen((folder + "/music.ogg").c_str(), "wb");
        if (!music) return false;
        fclose(music);
        StepFiles.push_back(folder + "/steps.dwi");
        fs::copy_file(real[i % real.size()], StepFiles.back());
    }
    return true;
}

void decodeOnce() {
    SongInfo song;
    song.musicPath = Song;
    if (!decodeMusic(song)) std::abort();
    benchmark::DoNotOptimize(song.music.abuf);
}

void bareTremorOnce() {
    std::vector<char> block(44100);
    FILE* file = fopen(Song.c_str(), "rb");
    OggVorbis_File stream;
    if (!file || ov_open(file, &stream, nullptr, 0) < 0) std::abort();
    int section = 0;
    long total = 0;
    long n;
    while ((n = ov_read(&stream, block.data(), static_cast<int>(block.size()), &section)) != 0) {
        if (n > 0) total += n;
    }
    benchmark::DoNotOptimize(total);
    ov_clear(&stream);
}

void scanOnce() {
    std::vector<SongInfo> songs = scanMix(MixName);
    if (songs.size() != MixSize) std::abort();
    benchmark::DoNotOptimize(songs.data());
}

void plainReadOnce() {
    static std::vector<char> block(64 * 1024);
    size_t total = 0;
    for (const std::string& path : StepFiles) {
        FILE* file = fopen(path.c_str(), "rb");
        if (!file) std::abort();
        size_t n;
        while ((n = fread(block.data(), 1, block.size(), file)) > 0) total += n;
        fclose(file);
    }
    benchmark::DoNotOptimize(total);
}

void HeaderReadsOfRealMix(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : StepFiles) {
            SongInfo song;
            if (!readDwi(song, path, true)) std::abort();
            benchmark::DoNotOptimize(song.title.data());
        }
    }
}

void ListingsOfRealMix(benchmark::State& state) {
    std::vector<std::string> names;
    for (auto _ : state) {
        for (const std::string& path : StepFiles) {
            const std::string folder = fs::path(path).parent_path().string();
            listDirectory(names, folder, "dwi");
            listDirectory(names, folder, "ogg");
        }
    }
}

void DecodeMusic(benchmark::State& state) {
    for (auto _ : state) decodeOnce();
}
void BareTremorLoop(benchmark::State& state) {
    for (auto _ : state) bareTremorOnce();
}
void HeaderScanOfRealMix(benchmark::State& state) {
    for (auto _ : state) scanOnce();
}
void PlainReadOfRealMix(benchmark::State& state) {
    for (auto _ : state) plainReadOnce();
}

BENCHMARK(DecodeMusic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareTremorLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HeaderScanOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(HeaderReadsOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingsOfRealMix)->Unit(benchmark::kMillisecond);

double secondsOf(const std::function<void()>& work, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Median of A's time over B's, timed A then B in each pair.
double pairedRatio(const std::function<void()>& a, const std::function<void()>& b, int pairs, int repeats) {
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        const double first = secondsOf(a, repeats);
        ratios.push_back(first / secondsOf(b, repeats));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) < 0 ||
        Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames) < 0) {
        fprintf(stderr, "cannot open the mixer: %s\n", SDL_GetError());
        return 1;
    }
    const std::string home = fs::current_path().string();
    const bool ready = prepare() && chdir(Workspace.c_str()) == 0;
    // The scan logs every entry; the figures go to standard error.
    if (ready && freopen("/dev/null", "w", stdout)) {
        benchmark::Initialize(&argc, argv);
        benchmark::ConsoleReporter reporter;
        reporter.SetOutputStream(&std::cerr);
        reporter.SetErrorStream(&std::cerr);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // A run narrowed to some of the benchmarks skips the ratios.
        const std::string filter = benchmark::GetBenchmarkFilter();
        if (filter.empty() || filter == "all" || filter == ".") {
            const double scan = pairedRatio(scanOnce, plainReadOnce, 21, 5);
            fprintf(stderr, "header scan / plain read of the same %d step files: %.2fx (median of 21 pairs)\n",
                    MixSize, scan);
            const double decode = pairedRatio(decodeOnce, bareTremorOnce, 7, 1);
            fprintf(stderr, "decodeMusic / bare Tremor ov_read loop: %.3fx (median of 7 pairs)\n", decode);
        }
    }
    if (chdir(home.c_str()) != 0) perror(home.c_str());
    if (!Workspace.empty()) {
        std::error_code ignored;
        fs::remove_all(Workspace, ignored);
    }
    Mix_CloseAudio();
    SDL_Quit();
    return ready ? 0 : 1;
}
