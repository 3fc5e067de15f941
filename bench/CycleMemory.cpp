// Memory of the whole cycle: start-up, mix select, song select with the
// preview, loading, a game that plays the given song to its end (its music
// decoded a few seconds ahead as it plays), results, back to the mix select
// and out. The resident memory is sampled along the way from /proc/self/smaps.
//
//   bench-cycle-memory SONG.ogg [SECONDS]
//
// SECONDS is the song's length (240 when not given): the chart's steps
// cover it.
// Under qemu-user the process is the emulator: /proc/self/maps shows the
// game's own mappings at the game's addresses, /proc/self/smaps the whole
// emulator process. The game's share is what lies inside its own mappings;
// the rest (the emulator's code, heap and translation cache) is reported
// apart. On the machine itself the two files agree and the emulator's
// share is zero.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/StepGame.h"
#include "framework/StandardMaps.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"
#include "menus/StepMenuMix.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "app/ProgramEntry.h"
#include "simulation/SimulatedDevices.h"
#include "library/SongLibrary.h"
#include "session/Session.h"

namespace fs = std::filesystem;

namespace {

struct Mapping {
    uint64_t start = 0, end = 0, offset = 0;
    std::string path;
};

struct Sample {
    uint64_t gameAnonymous = 0, gameFiles = 0, emulator = 0;  // resident bytes
    uint64_t game() const { return gameAnonymous + gameFiles; }
};

bool parseMapping(const std::string& line, Mapping& mapping) {
    unsigned long long start, end, offset;
    char perms[8];
    int pathAt = -1;
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %*s %*s %n", &start, &end, perms, &offset, &pathAt) <
        4) {
        return false;
    }
    mapping = {start, end, offset, pathAt >= 0 ? line.substr(static_cast<size_t>(pathAt)) : ""};
    return true;
}

std::vector<Mapping> gameMappings() {
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        Mapping mapping;
        if (parseMapping(line, mapping)) mappings.push_back(mapping);
    }
    return mappings;
}

// How far the emulator moved the game's addresses: the mapped files as the
// game sees them against the same parts of the same files in smaps; the
// shift most of them agree on.
int64_t addressShift(const std::vector<Mapping>& game, const std::vector<Mapping>& host) {
    std::map<int64_t, int> votes;
    for (const Mapping& g : game) {
        if (g.path.empty() || g.path[0] == '[') continue;
        for (const Mapping& h : host) {
            if (h.path == g.path && h.offset == g.offset && h.end - h.start == g.end - g.start) {
                ++votes[static_cast<int64_t>(h.start - g.start)];
            }
        }
    }
    const auto best = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == votes.end() ? 0 : best->first;
}

Sample sampleMemory() {
    const std::vector<Mapping> game = gameMappings();
    struct HostMapping {
        Mapping mapping;
        uint64_t rss = 0;
    };
    std::vector<HostMapping> host;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        Mapping mapping;
        unsigned long long kb;
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            parseMapping(line, mapping)) {
            host.push_back({mapping, 0});
        } else if (!host.empty() && std::sscanf(line.c_str(), "Rss: %llu kB", &kb) == 1) {
            host.back().rss = kb * 1024;
        }
    }
    std::vector<Mapping> hostMappings;
    for (const HostMapping& h : host) hostMappings.push_back(h.mapping);
    const int64_t shift = addressShift(game, hostMappings);
    Sample sample;
    for (const HostMapping& h : host) {
        const uint64_t start = h.mapping.start - shift, end = h.mapping.end - shift;
        const Mapping* owner = nullptr;
        for (const Mapping& g : game) {
            if (start >= g.start && end <= g.end) owner = &g;
        }
        if (!owner) {
            sample.emulator += h.rss;
        } else if (owner->path.empty() || owner->path[0] == '[') {
            sample.gameAnonymous += h.rss;
        } else {
            sample.gameFiles += h.rss;
        }
    }
    return sample;
}

// The process's own peak (the emulator included), from /proc/self/status.
uint64_t processPeak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        unsigned long long kb;
        if (std::sscanf(line.c_str(), "VmHWM: %llu kB", &kb) == 1) return kb * 1024;
    }
    return 0;
}

// A chart for the whole song: a tap every half beat on alternating panels,
// a jump every bar, at 150 BPM.
std::string chartFor(double seconds) {
    std::string steps;
    const int bars = static_cast<int>(seconds * 150 / 60 / 4) - 2;
    for (int bar = 0; bar < bars; ++bar) steps += bar % 2 ? "(4862)" : "4826(46)\n";
    return "#TITLE:Long Song;\n#ARTIST:Bench;\n#BPM:150;\n#GAP:1000;\n#SAMPLESTART:30;\n"
           "#SINGLE:BASIC:5:" +
           steps + ";\n";
}

double megabytes(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void tap(SimulatedDevices& machine, uint32_t at, int key) {
    machine.keyAt(at, true, key);
    machine.keyAt(at + 40, false, key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s SONG.ogg [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 240;
    if (seconds < 20) {
        std::fprintf(stderr, "%s: a song of at least 20 seconds\n", argv[0]);
        return 2;
    }
    const std::string song = fs::absolute(argv[1]).string();
    char pattern[] = "/tmp/steplane-cycle-memory-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path workspace = pattern;
    fs::copy(std::string(STEPLANE_BUILD_DIR) + "/game/res", workspace / "res");
    fs::create_directories(workspace / "songs/Bench/long");
    fs::copy_file(song, workspace / "songs/Bench/long/long.ogg");
    std::ofstream(workspace / "songs/Bench/long/long.dwi") << chartFor(seconds);
    if (chdir(workspace.c_str()) != 0) return 1;

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FILE* console = fdopen(dup(fileno(stdout)), "w");
    if (!freopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "w", stdout)) return 1;

    const Sample atStart = sampleMemory();
    SimulatedDevices machine;
    Session session;  // the run's, read while it runs
    Sample peak;
    const char* peakScene = "start";
    uint64_t samples = 0, polls = 0;
    int stage = 0;
    uint32_t gameMs = 0;
    std::vector<std::pair<double, int>> steps;
    Scene* seen = nullptr;
    StepGame* game = nullptr;
    size_t nextStep = 0;
    machine.watchers.push_back([&] {
        // Every step pressed on time, planned a few seconds ahead only: the
        // bench's own plan would otherwise grow with the song.
        if (stage == 4 && CurrentScene == game) {
            for (; nextStep < steps.size() && steps[nextStep].first < game->elapsed() + 3000; ++nextStep) {
                const auto& [time, direction] = steps[nextStep];
                const uint32_t at = game->songStartTicks() + static_cast<uint32_t>(std::max(0.0, time));
                machine.buttonAt(at, true, gameButton(direction));
                machine.buttonAt(at + 40, false, gameButton(direction));
            }
        }
        const bool newScene = CurrentScene != seen && CurrentScene && CurrentScene->running;
        if (newScene || ++polls % 32 == 0) {
            const Sample sample = sampleMemory();
            ++samples;
            if (sample.game() > peak.game()) {
                peak = sample;
                peakScene = dynamic_cast<StepGame*>(CurrentScene)       ? "game"
                            : dynamic_cast<StepMenuSong*>(CurrentScene) ? "song select"
                                                                        : "menus";
            }
        }
        if (!newScene) return false;
        seen = CurrentScene;
        const uint32_t now = machine.now;
        if (stage == 0 && dynamic_cast<StepMenuMix*>(CurrentScene)) {
            tap(machine, now + 400, SDLK_RETURN);
            ++stage;
        } else if (stage == 1 && dynamic_cast<StepMenuSong*>(CurrentScene)) {
            tap(machine, now + 3000, SDLK_RETURN);  // after some preview
            ++stage;
        } else if (stage == 2 && dynamic_cast<StepLoading*>(CurrentScene)) {
            // The game consumes its chart as it goes: the steps are noted before it starts.
            for (StepSongItem* item : session.songToPlay.chart(Basic).items)
                steps.push_back({item->getTime(), item->getDirection()});
            ++stage;
        } else if (stage == 3 && dynamic_cast<StepGame*>(CurrentScene)) {
            game = static_cast<StepGame*>(CurrentScene);
            gameMs = now;
            ++stage;
        } else if (stage == 4 && dynamic_cast<StepEndGame*>(CurrentScene)) {
            gameMs = now - gameMs;
            tap(machine, now + 400, SDLK_RETURN);
            ++stage;
        } else if (stage == 5 && dynamic_cast<StepMenuSong*>(CurrentScene)) {
            tap(machine, now + 400, SDLK_ESCAPE);
            ++stage;
        } else if (stage == 6 && dynamic_cast<StepMenuMix*>(CurrentScene)) {
            tap(machine, now + 400, SDLK_ESCAPE);
            ++stage;
        }
        return false;
    });
    runProgram(session, [](Session& run) { new StepMenuMix(run); });
    const Sample atEnd = sampleMemory();

    std::fprintf(console, "whole cycle %s; game played %.1f s of music (%llu samples)\n",
                 stage == 7 ? "completed" : "NOT completed", gameMs / 1000.0,
                 static_cast<unsigned long long>(samples));
    std::fprintf(console,
                 "game's peak resident memory: %.1f MB (%.1f MB anonymous, %.1f MB mapped files) in the %s\n",
                 megabytes(peak.game()), megabytes(peak.gameAnonymous), megabytes(peak.gameFiles), peakScene);
    std::fprintf(console, "game's resident memory at start-up: %.1f MB; at the end: %.1f MB\n",
                 megabytes(atStart.game()), megabytes(atEnd.game()));
    std::fprintf(console, "emulator's own resident memory: %.1f MB at the game's peak, %.1f MB at the end\n",
                 megabytes(peak.emulator), megabytes(atEnd.emulator));
    std::fprintf(console, "whole process peak (game and emulator): %.1f MB\n", megabytes(processPeak()));
    fclose(console);
    fs::remove_all(workspace);
    return stage == 7 ? 0 : 1;
}
