// Song benchmarks: decoding a 3-minute 44100 Hz stereo song against a bare
// Tremor decoding loop over the same file (the cost of our resampling and
// buffering), and the header-only scan of a mix of 200 song folders.
#include "platform/Platform.h"
#include "songs/MusicDecoder.h"
#include "songs/SongLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <tremor/ivorbisfile.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Workspace = "/tmp/steplane-bench-songs";
const std::string Song = Workspace + "/song.ogg";

void prepare() {
    fs::create_directories(Workspace);
    if (!fs::exists(Song)) {
        const std::string command =
            std::string(STEPLANE_TOOL_RUNNER) + STEPLANE_BUILD_DIR + "/tools/steplane-tone " + Song + " 44100 2 180";
        if (std::system(command.c_str()) != 0) std::abort();
    }
    const std::string mix = Workspace + "/songs/Bench";
    if (!fs::exists(mix)) {
        for (int i = 0; i < 200; ++i) {
            const std::string folder = mix + "/song" + std::to_string(1000 + i);
            fs::create_directories(folder);
            std::ofstream(folder + "/music.ogg") << "";
            std::ofstream step(folder + "/steps.dwi");
            step << "#TITLE:Song " << i << ";\n#ARTIST:Bench;\n#BPM:150;\n#GAP:100;\n";
            for (const char* d : {"BASIC:3", "ANOTHER:5", "MANIAC:7", "SMANIAC:9"}) {
                step << "#SINGLE:" << d << ":\n";
                for (int line = 0; line < 120; ++line) step << "(24682468)2468B!B00A\n";
                step << ";\n";
            }
        }
    }
}

void DecodeMusic(benchmark::State& state) {
    SongInfo song;
    song.musicPath = Song;
    for (auto _ : state) {
        if (!decodeMusic(song)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(song.music.abuf);
    }
}

void BareTremorLoop(benchmark::State& state) {
    std::vector<char> block(44100);
    for (auto _ : state) {
        FILE* file = fopen(Song.c_str(), "rb");
        OggVorbis_File stream;
        if (!file || ov_open(file, &stream, nullptr, 0) < 0) {
            state.SkipWithError("open failed");
            break;
        }
        int section = 0;
        long total = 0;
        long n;
        while ((n = ov_read(&stream, block.data(), static_cast<int>(block.size()), &section)) != 0) {
            if (n > 0) total += n;
        }
        benchmark::DoNotOptimize(total);
        ov_clear(&stream);
    }
}

void HeaderScanOf200Songs(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<SongInfo> songs = scanMix("Bench");
        if (songs.size() != 200) state.SkipWithError("scan lost songs");
        benchmark::DoNotOptimize(songs.data());
    }
}

BENCHMARK(DecodeMusic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareTremorLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HeaderScanOf200Songs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) < 0 ||
        Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames) < 0) {
        fprintf(stderr, "cannot open the mixer: %s\n", SDL_GetError());
        return 1;
    }
    prepare();
    if (chdir(Workspace.c_str()) != 0) return 1;
    // The scan logs every entry; the figures go to standard error.
    if (!freopen("/dev/null", "w", stdout)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
