// What hostile song folders cost: the peak resident memory of the game's
// song handling (scan the mix, then read, decode and trim every song as
// Return would) and of steplane-check, over the demo mix alone and over
// the demo mix beside a 200 MB chart (one MANIAC chart of 47 million steps),
// a 200 MB "#TITLE:" line, or the largest files still read (4 MB); then the time of steplane-check over 5 000
// song folders beside the game's own header scan of them. Every file is
// made in a fresh folder at run time and removed at the end.
//
// bench-big-files [--songs N]   (5 000 song folders by default)
#include "stepfiles/BoundedFile.h"
#include "charts/SongInfo.h"
#include "library/SongLibrary.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DemoMix = fs::path(STEPLANE_BUILD_DIR) / "game" / "songs" / "Demo Mix";
constexpr size_t HugeBytes = 200u * 1000 * 1000;

// Every file of the demo mix's song folders, hard-linked (copied where
// links fail) into mix.
bool linkDemoSongs(const fs::path& mix, const std::string& prefix = "") {
    std::error_code error;
    for (const auto& song : fs::directory_iterator(DemoMix)) {
        const fs::path folder = mix / (prefix + song.path().filename().string());
        fs::create_directories(folder);
        for (const auto& file : fs::directory_iterator(song.path())) {
            const fs::path target = folder / file.path().filename();
            fs::create_hard_link(file.path(), target, error);
            if (error && !fs::copy_file(file.path(), target, error)) return false;
        }
    }
    return true;
}

// A song folder beside the demo songs: the demo's first music and a step
// file made by write, which is handed the open file.
template <typename Write>
bool hugeSong(const fs::path& mix, const char* name, const char* stepFile, Write write) {
    const fs::path folder = mix / name;
    fs::create_directories(folder);
    FILE* file = fopen((folder / stepFile).c_str(), "wb");
    if (!file) return false;
    write(file);
    if (fclose(file) != 0) return false;
    for (const auto& song : fs::directory_iterator(DemoMix)) {
        for (const auto& each : fs::directory_iterator(song.path())) {
            if (each.path().extension() == ".ogg") {
                std::error_code error;
                fs::create_hard_link(each.path(), folder / "huge.ogg", error);
                return !error || fs::copy_file(each.path(), folder / "huge.ogg", error);
            }
        }
    }
    return false;
}

// Bytes of text of one repeated character, written in blocks.
void repeat(FILE* file, char c, size_t count) {
    std::vector<char> block(1 << 20, c);
    for (size_t done = 0; done < count; done += block.size()) fwrite(block.data(), 1, std::min(block.size(), count - done), file);
}

// In place of the demo's music in folder: 30 s of steplane-tone's sweep, an
// Ogg whose comment header holds one comment of headerBytes, or an MP3
// after an ID3v2 tag of headerBytes.
bool bigHeadersMusic(const fs::path& folder, bool mp3, size_t headerBytes) {
    std::error_code error;
    fs::remove(folder / "huge.ogg", error);
    const fs::path music = folder / (mp3 ? "huge.mp3" : "huge.ogg");
    const fs::path tone = mp3 ? folder / "tone.mp3" : music;
    const std::string command = "'" + std::string(STEPLANE_BUILD_DIR) + "/tools/steplane-tone' '" + tone.string() +
                                "' 44100 2 30 1 " + std::to_string(mp3 ? 0 : headerBytes);
    if (std::system(command.c_str()) != 0) return false;
    if (!mp3) return true;
    FILE* out = fopen(music.c_str(), "wb");
    FILE* in = fopen(tone.c_str(), "rb");
    bool ok = out && in;
    if (ok && headerBytes > 0) {
        // The tag's size in four 7-bit bytes, then its body.
        const unsigned char header[10] = {'I', 'D', '3', 3, 0, 0,
                                          static_cast<unsigned char>(headerBytes >> 21 & 0x7f),
                                          static_cast<unsigned char>(headerBytes >> 14 & 0x7f),
                                          static_cast<unsigned char>(headerBytes >> 7 & 0x7f),
                                          static_cast<unsigned char>(headerBytes & 0x7f)};
        ok = fwrite(header, 1, sizeof header, out) == sizeof header;
        repeat(out, '\0', headerBytes);
    }
    std::vector<char> block(1 << 16);
    for (size_t got; ok && (got = fread(block.data(), 1, block.size(), in)) > 0;) ok = fwrite(block.data(), 1, got, out) == got;
    if (in) fclose(in);
    if (out && fclose(out) != 0) ok = false;
    fs::remove(tone, error);
    return ok;
}

// The game's own song handling, in a child so that its peak is its own:
// the mix select's scan, then every listed song read whole, decoded and
// trimmed as the loading screen and the game would. Peak RSS in KiB.
long gamePeakKiB(const fs::path& gameFolder, const std::string& mixName) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(gameFolder.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(2);
        SimulatedDevices machine;
        machine.outputFrequency = AudioFrequency;
        machine.outputChannels = AudioChannels;
        const std::vector<SongInfo> songs = scanMix(mixName);
        SongInfo song;
        for (const SongInfo& listed : songs) {
            if (!loadSong(song, listed.folder, false)) continue;
            if (decodeMusic(song)) dropItemsAfterMusic(song, musicLengthMs(song));
        }
        freeMusic(song);
        _exit(songs.empty() ? 3 : 0);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// Runs steplane-check on folder; its peak RSS in KiB and its wall time in s.
bool runChecker(const fs::path& folder, long& peakKiB, double& seconds) {
    const std::string tool = std::string(STEPLANE_BUILD_DIR) + "/tools/steplane-check";
    fflush(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(2);
        execl(tool.c_str(), tool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(2);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return false;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    peakKiB = usage.ru_maxrss;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int songCount = 5000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--songs") == 0) songCount = std::atoi(argv[i + 1]);
    }
    if (!fs::exists(DemoMix)) {
        fprintf(stderr, "bench-big-files: no demo mix at %s (build the demo_mix target)\n", DemoMix.c_str());
        return 1;
    }
    char pattern[] = "/tmp/steplane-bench-big-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path work = pattern;
    const fs::path game = work / "game";
    // Each hostile song in a mix of its own beside the demo songs: the two
    // 200 MB files of the report, and the largest files that are still
    // read (4 MB, the cap), where the readers' own bounds are what counts.
    struct Case {
        const char* mix;
        const char* label;
        const char* file;  // the step file's name: its kind decides the reader
        size_t bytes;
        int kind;  // Chart: eight steps a line; Title: one title line; Tempos: one tempo list;
                   // Ogg, Mp3: a short step file, and 30 s of music with a comment or
                   // an ID3 tag of bytes (the ordinary files beside them for 0)
    };
    enum { Chart, Title, Tempos, Ogg, Mp3 };
    const Case cases[] = {
        {"Chart", "demo mix + 200 MB chart", "huge.dwi", HugeBytes, Chart},
        {"Title", "demo mix + 200 MB title line", "huge.dwi", HugeBytes, Title},
        {"CapChart", "demo mix + 4 MB chart (the cap)", "huge.dwi", StepFileByteCap - 100, Chart},
        {"CapTitle", "demo mix + 4 MB title line (the cap)", "huge.dwi", StepFileByteCap - 100, Title},
        {"CapSmTitle", "demo mix + 4 MB SM title (the cap)", "huge.sm", StepFileByteCap - 100, Title},
        {"CapChanges", "demo mix + 4 MB of #CHANGEBPM", "huge.dwi", StepFileByteCap - 100, Tempos},
        {"CapBpms", "demo mix + 4 MB of SM #BPMS", "huge.sm", StepFileByteCap - 100, Tempos},
        {"Ogg", "demo mix + 30 s Ogg", "huge.dwi", 0, Ogg},
        {"OggComment", "demo mix + 30 s Ogg, 40 MB comment", "huge.dwi", 40u << 20, Ogg},
        {"Mp3", "demo mix + 30 s MP3", "huge.dwi", 0, Mp3},
        {"Mp3Tag", "demo mix + 30 s MP3, 40 MB ID3 tag", "huge.dwi", 40u << 20, Mp3},
    };
    bool ok = linkDemoSongs(game / "songs" / "Demo");
    for (const Case& c : cases) {
        ok = ok && linkDemoSongs(game / "songs" / c.mix);
        const bool sm = std::strstr(c.file, ".sm") != nullptr;
        ok = ok && hugeSong(game / "songs" / c.mix, "0 huge", c.file, [&](FILE* file) {
            if (c.kind == Ogg || c.kind == Mp3) {
                fputs("#TITLE:Big headers;\n#BPM:120;\n#SINGLE:BASIC:1:2468;\n", file);
            } else if (c.kind == Tempos) {
                // A million entries of four bytes each.
                fputs(sm ? "#BPMS:0=120" : "#BPM:120;\n#CHANGEBPM:1=1", file);
                std::string block;
                while (block.size() < (1 << 20)) block += ",1=1";
                for (size_t done = 0; done + block.size() <= c.bytes; done += block.size()) {
                    fwrite(block.data(), 1, block.size(), file);
                }
                fputs(sm ? ";\n" : ";\n#SINGLE:BASIC:1:2468;\n", file);
            } else if (c.kind == Chart) {
                // 47 million steps at 200 MB, nearly all long after the music.
                fputs("#TITLE:Huge chart;\n#ARTIST:bench;\n#BPM:120;\n#GAP:0;\n#SINGLE:MANIAC:10:\n", file);
                std::string block;
                while (block.size() < (1 << 20)) block += "24682468\n";
                for (size_t done = 0; done + block.size() <= c.bytes; done += block.size()) {
                    fwrite(block.data(), 1, block.size(), file);
                }
                fputs(";\n", file);
            } else {
                fputs("#TITLE:", file);
                repeat(file, 't', c.bytes);
                fputs(sm ? ";\n#BPMS:0=120;\n" : ";\n#BPM:120;\n#SINGLE:BASIC:1:2468;\n", file);
            }
        });
    }
    for (const Case& c : cases) {
        if (ok && (c.kind == Ogg || c.kind == Mp3)) ok = bigHeadersMusic(game / "songs" / c.mix / "0 huge", c.kind == Mp3, c.bytes);
    }
    if (!ok) {
        fprintf(stderr, "bench-big-files: could not make the songs in %s\n", work.c_str());
        fs::remove_all(work);
        return 1;
    }

    printf("peak resident memory, KiB (the game's song handling; steplane-check)\n");
    printf("%-38s %10s %10s %10s %10s\n", "mix", "game", "+ vs demo", "checker", "+ vs demo");
    long demoGame = 0, demoChecker = 0;
    std::vector<std::pair<const char*, const char*>> rows = {{"Demo", "demo mix (6 songs)"}};
    for (const Case& c : cases) rows.emplace_back(c.mix, c.label);
    for (const auto& [mix, label] : rows) {
        const long peak = gamePeakKiB(game, mix);
        long checker = -1;
        double seconds = 0;
        if (peak < 0 || !runChecker(game / "songs" / mix, checker, seconds)) {
            fprintf(stderr, "bench-big-files: the %s mix failed\n", mix);
            fs::remove_all(work);
            return 1;
        }
        if (std::strcmp(mix, "Demo") == 0) {
            demoGame = peak;
            demoChecker = checker;
        }
        printf("%-38s %10ld %+10ld %10ld %+10ld\n", label, peak, peak - demoGame, checker, checker - demoChecker);
    }
    for (const Case& c : cases) fs::remove_all(game / "songs" / c.mix);

    // The big pack: the demo's six songs again and again.
    const fs::path big = work / "big" / "songs" / "Big";
    for (int made = 0; made < songCount; made += 6) {
        if (!linkDemoSongs(big, std::to_string(100000 + made) + " ")) {
            fprintf(stderr, "bench-big-files: could not make the big pack\n");
            fs::remove_all(work);
            return 1;
        }
    }
    size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(big)) folders += entry.is_directory();
    if (chdir((work / "big").c_str()) != 0) return 1;
    // The game's header scan, in process and warm, its best of three, its
    // console lines thrown away as the checker throws its own away.
    double scan = 1e9;
    size_t listed = 0;
    fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    FILE* quiet = fopen("/dev/null", "w");
    if (console < 0 || !quiet) return 1;
    dup2(fileno(quiet), STDOUT_FILENO);
    for (int round = 0; round < 3; ++round) {
        const auto begin = std::chrono::steady_clock::now();
        listed = scanMix("Big").size();
        fflush(stdout);
        scan = std::min(scan, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    dup2(console, STDOUT_FILENO);
    close(console);
    fclose(quiet);
    // The checker as a program of its own, its best of three as well.
    long checkerPeak = 0;
    double check = 1e9;
    for (int round = 0; round < 3; ++round) {
        double seconds = 0;
        if (!runChecker(work / "big" / "songs", checkerPeak, seconds)) {
            fprintf(stderr, "bench-big-files: steplane-check failed over the big pack\n");
            fs::remove_all(work);
            return 1;
        }
        check = std::min(check, seconds);
    }
    printf("\n%zu song folders (%zu listed): the game's header scan %.3f s, steplane-check %.3f s (%.1fx), "
           "its peak %ld KiB\n",
           folders, listed, scan, check, check / scan, checkerPeak);
    fs::remove_all(work);
    return 0;
}
