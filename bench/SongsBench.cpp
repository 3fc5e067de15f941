// Song benchmarks, each against its own floor on the same input:
// decoding a 3-minute 44100 Hz stereo song against a bare Tremor decoding
// loop over the same file (the cost of our picking and buffering), the same
// as an MP3 against a bare libmad loop, and the
// header-only scan of a 200-song mix made of real step files against simply
// reading those files (and the reader's own part of it, and the floor that
// listing every song folder sets for any scan). The ratios are
// printed at the end, each the median of pairs timed back to back so that a
// drifting machine speed cancels out. Three hostile step files show that
// reading stays linear in a file's size.
#include "platform/Platform.h"
#include "stepfiles/DwiReader.h"
#include "music/MusicDecoder.h"
#include "library/SongLibrary.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mad.h>
#include <tremor/ivorbisfile.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MixSize = 200;
const char* const MixName = "Real";

std::string Workspace;                // a fresh folder, removed at the end
std::string ManyTempoChanges;         // 100 000 tempo changes and a chart of 20 000 steps
std::string ManyFreezes;              // 100 000 freezes and a chart of 20 000 steps
std::string LongRestLine;             // a chart whose one line is 4 MB of rests, the most a step file may hold
std::string Song;                     // the 3-minute song
std::string Mp3Song;                  // the same length as MP3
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
    Mp3Song = Workspace + "/song.mp3";
    const std::string mp3 = std::string(STEPLANE_BUILD_DIR) + "/tools/steplane-tone " + Mp3Song + " 44100 2 180";
    if (std::system(mp3.c_str()) != 0) return false;
    ManyTempoChanges = Workspace + "/tempo.dwi";
    ManyFreezes = Workspace + "/freezes.dwi";
    LongRestLine = Workspace + "/rests.dwi";
    FILE* tempo = fopen(ManyTempoChanges.c_str(), "wb");
    FILE* freezes = fopen(ManyFreezes.c_str(), "wb");
    FILE* rests = fopen(LongRestLine.c_str(), "wb");
    if (!tempo || !freezes || !rests) return false;
    fputs("#BPM:120;\n#CHANGEBPM:", tempo);
    for (int i = 1; i <= 100000; ++i) fprintf(tempo, "%d=%d%c", i * 2, 100 + i % 100, i == 100000 ? ';' : ',');
    fputs("\n#SINGLE:BASIC:1:\n", tempo);
    for (int i = 0; i < 20000; ++i) fputc(i % 8 == 7 ? '\n' : '2', tempo);
    fputs(";\n", tempo);
    // Listed back to front, as nothing obliges a file to order them.
    fputs("#BPM:120;\n#FREEZE:", freezes);
    for (int i = 100000; i >= 1; --i) fprintf(freezes, "%d=%d%c", i, 10 + i % 90, i == 1 ? ';' : ',');
    fputs("\n#SINGLE:BASIC:1:\n", freezes);
    for (int i = 0; i < 20000; ++i) fputc(i % 8 == 7 ? '\n' : (i % 16 == 3 ? '!' : '2'), freezes);
    fputs(";\n", freezes);
    fclose(freezes);
    fputs("#BPM:120;\n#SINGLE:BASIC:1:", rests);
    for (int i = 0; i < 4 * 1024 * 1024 - 30; ++i) fputc('0', rests);
    fputs("2;\n", rests);
    fclose(tempo);
    fclose(rests);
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

void decodeFile(const std::string& path) {
    SongInfo song;
    song.musicPath = path;
    if (!decodeMusic(song)) std::abort();
    benchmark::DoNotOptimize(song.music.abuf);
}

void decodeOnce() { decodeFile(Song); }
void decodeMp3Once() { decodeFile(Mp3Song); }

// libmad alone: the file in memory, every frame decoded, synthesized and
// rounded to 16 bits.
void bareMadOnce() {
    std::ifstream in(Mp3Song, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.insert(bytes.end(), MAD_BUFFER_GUARD, 0);
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, bytes.data(), bytes.size());
    std::vector<int16_t> out(1152 * 2);
    long total = 0;
    while (true) {
        if (mad_frame_decode(&frame, &stream) != 0) {
            if (MAD_RECOVERABLE(stream.error)) continue;
            break;
        }
        mad_synth_frame(&synth, &frame);
        for (unsigned i = 0; i < synth.pcm.length; ++i) {
            for (unsigned c = 0; c < synth.pcm.channels; ++c) {
                mad_fixed_t v = synth.pcm.samples[c][i] + (1L << (MAD_F_FRACBITS - 16));
                v = std::clamp<mad_fixed_t>(v, -MAD_F_ONE, MAD_F_ONE - 1);
                out[i * synth.pcm.channels + c] = static_cast<int16_t>(v >> (MAD_F_FRACBITS + 1 - 16));
            }
        }
        total += synth.pcm.length;
        benchmark::DoNotOptimize(out.data());
    }
    benchmark::DoNotOptimize(total);
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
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

void readWhole(const std::string& path, size_t& total) {
    static std::vector<char> block(64 * 1024);
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) std::abort();
    size_t n;
    while ((n = fread(block.data(), 1, block.size(), file)) > 0) total += n;
    fclose(file);
}

void plainReadOnce() {
    size_t total = 0;
    for (const std::string& path : StepFiles) readWhole(path, total);
    benchmark::DoNotOptimize(total);
}

// Names in a folder, as bare as a listing gets.
size_t entriesOf(const std::string& folder) {
    dirent** entries = nullptr;
    const int count = scandir(folder.c_str(), &entries, nullptr, alphasort);
    for (int i = 0; i < count; ++i) free(entries[i]);
    free(entries);
    return static_cast<size_t>(count);
}

// What any header scan has to do at least: list the mix and each song
// folder once, and read each step file.
void listAndReadOnce() {
    size_t total = entriesOf(std::string("songs/") + MixName);
    for (const std::string& path : StepFiles) {
        total += entriesOf(fs::path(path).parent_path().string());
        readWhole(path, total);
    }
    benchmark::DoNotOptimize(total);
}

// One record for every file, as the scan keeps it.
void headerReadsOnce() {
    SongInfo song;
    for (const std::string& path : StepFiles) {
        song.clearCharts();
        if (!readDwi(song, path, true)) std::abort();
        benchmark::DoNotOptimize(song.title.data());
    }
}

void HeaderReadsOfRealMix(benchmark::State& state) {
    for (auto _ : state) headerReadsOnce();
}

void ListAndReadOfRealMix(benchmark::State& state) {
    for (auto _ : state) listAndReadOnce();
}

void DecodeMusic(benchmark::State& state) {
    for (auto _ : state) decodeOnce();
}

// Reading stays linear in the file's size, whatever the file holds.
void ReadFile(benchmark::State& state, const std::string* path) {
    for (auto _ : state) {
        SongInfo song;
        song.clearCharts();
        if (!readDwi(song, *path, false) || song.chart(Basic).items.empty()) state.SkipWithError("no steps read");
    }
}
void BareTremorLoop(benchmark::State& state) {
    for (auto _ : state) bareTremorOnce();
}
void DecodeMp3Music(benchmark::State& state) {
    for (auto _ : state) decodeMp3Once();
}
void BareMadLoop(benchmark::State& state) {
    for (auto _ : state) bareMadOnce();
}
void HeaderScanOfRealMix(benchmark::State& state) {
    for (auto _ : state) scanOnce();
}
void PlainReadOfRealMix(benchmark::State& state) {
    for (auto _ : state) plainReadOnce();
}

BENCHMARK(DecodeMusic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReadFile, HundredThousandTempoChanges, &ManyTempoChanges)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadFile, HundredThousandFreezes, &ManyFreezes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadFile, FourMegabytesOfRests, &LongRestLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareTremorLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeMp3Music)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareMadLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HeaderScanOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(HeaderReadsOfRealMix)->Unit(benchmark::kMillisecond);
BENCHMARK(ListAndReadOfRealMix)->Unit(benchmark::kMillisecond);

// Processor time of the process, so that time spent waiting for the
// processor on a shared machine is not counted.
double secondsOf(const std::function<void()>& work, int repeats) {
    timespec start, end;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (int i = 0; i < repeats; ++i) work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
}

struct Ratio {
    double median, lowest, highest;
};

// A's time over B's in pairs, the median and the spread; every other pair
// times B first, so that whichever runs second has no steady advantage.
Ratio pairedRatio(const std::function<void()>& a, const std::function<void()>& b, int pairs, int repeats) {
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double timeOfA, timeOfB;
        if (i % 2 == 0) {
            timeOfA = secondsOf(a, repeats);
            timeOfB = secondsOf(b, repeats);
        } else {
            timeOfB = secondsOf(b, repeats);
            timeOfA = secondsOf(a, repeats);
        }
        ratios.push_back(timeOfA / timeOfB);
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back()};
}

void printRatio(const char* what, const Ratio& ratio) {
    fprintf(stderr, "%s: %.3fx (median of pairs; lowest %.3f, highest %.3f)\n", what, ratio.median, ratio.lowest,
            ratio.highest);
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
            printRatio("header scan / plain read of the same 200 step files", pairedRatio(scanOnce, plainReadOnce, 21, 5));
            printRatio("  the reader alone (header-only readDwi) / plain read",
                       pairedRatio(headerReadsOnce, plainReadOnce, 21, 5));
            printRatio("  a scan's floor (one listing per folder + plain read) / plain read",
                       pairedRatio(listAndReadOnce, plainReadOnce, 21, 5));
            printRatio("decodeMusic / bare Tremor ov_read loop", pairedRatio(decodeOnce, bareTremorOnce, 11, 1));
            printRatio("decodeMusic of an MP3 / bare libmad loop", pairedRatio(decodeMp3Once, bareMadOnce, 11, 1));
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
