// Soak benchmark: the whole cycle, N times in one process, from the
// program's entry: mix select, song select, loading, the game played
// through to the results (the first demo song, its real music decoded
// every time), back to the song select, back to the mix select, quit.
// Simulated devices drive it; the dummy video and audio drivers stand in
// for the machine. Prints the resident memory every 50 cycles and its
// growth from cycle 50 to the last. `--cycles N` (default 1000).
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ReportEvery = 50;
const char* const DemoSong = "1 First Steps";

// Resident memory of this process, in KB.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

template <typename T>
T* running() {
    auto* scene = dynamic_cast<T*>(CurrentScene);
    return scene && scene->running ? scene : nullptr;
}

struct Press {
    double songMs;
    int panel;
    bool down;
};

// Presses every step of the chosen chart on time and holds every hold to
// its end; a panel is let go before its next step. Made while the chart is
// whole: the game consumes its items as they come into view.
std::vector<Press> planPresses(const Session& session) {
    std::map<int, std::map<double, double>> byPanel;  // panel -> start -> latest end
    for (StepSongItem* item : session.songToPlay.chart(session.chosenDifficulty).items) {
        const double end = item->kind == ItemHold ? static_cast<StepSongHold*>(item)->getEndTime() : 0;
        double& latest = byPanel[item->getDirection()][item->getTime()];
        latest = std::max({latest, item->getTime(), end});
    }
    std::vector<Press> presses;
    for (const auto& [panel, starts] : byPanel) {
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            const auto next = std::next(it);
            const double release =
                next == starts.end() ? it->second + 60 : std::min(it->second + 60, (it->second + next->first) / 2);
            presses.push_back({it->first, panel, true});
            presses.push_back({release, panel, false});
        }
    }
    return presses;
}

// One cycle through every screen; true when every screen came in turn.
bool runCycle(bool& won) {
    SimulatedDevices machine;
    Session session;  // the run's, read while it runs
    int stage = 0;
    StepGame* playing = nullptr;
    auto tap = [&](uint32_t after, int key) {
        machine.keyAt(machine.now + after, true, key);
        machine.keyAt(machine.now + after + 40, false, key);
    };
    machine.watchers.push_back([&] {
        switch (stage) {
        case 0:  // mix select: the demo mix
            if (running<StepMenuMix>()) tap(300, SDLK_RETURN), ++stage;
            break;
        case 1:  // song select: its first song, as chosen last time
            if (running<StepMenuSong>()) tap(300, SDLK_RETURN), ++stage;
            break;
        case 2:
            if (StepGame* game = running<StepGame>(); game && game != playing) {
                playing = game;
                ++stage;
            }
            break;
        case 3:  // results: back to the song select
            if (StepEndGame* results = running<StepEndGame>()) {
                won = results->result().won;
                tap(300, SDLK_RETURN);
                ++stage;
            }
            break;
        case 4:  // song select, then the mix select: each left with the quit key
        case 5:
            if ((stage == 4 && running<StepMenuSong>()) || (stage == 5 && running<StepMenuMix>())) {
                tap(300, SDLK_ESCAPE);
                ++stage;
            }
            break;
        }
        return false;
    });
    // The chart is read in full before the loading screen; the presses are
    // scheduled once the game has noted when its song starts.
    std::vector<Press> presses;
    machine.watchers.push_back([&] {
        if (running<StepLoading>() && presses.empty()) presses = planPresses(session);
        StepGame* game = running<StepGame>();
        if (!game) return false;
        for (const Press& press : presses) {
            machine.buttonAt(game->songStartTicks() + static_cast<uint32_t>(std::max(0.0, press.songMs)), press.down,
                             gameButton(press.panel));
        }
        return true;
    });
    runProgram(session, [](Session& run) { new StepMenuMix(run); });
    return stage == 6 && machine.launcherExecs == 1;
}

fs::path makeWorkspace() {
    std::string pattern = (fs::temp_directory_path() / "steplane-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path root = pattern;
    const fs::path game = fs::path(STEPLANE_BUILD_DIR) / "game";
    fs::copy(game / "res", root / "res", fs::copy_options::recursive);
    fs::create_directories(root / "songs" / "Demo Mix");
    fs::copy(game / "songs" / "Demo Mix" / DemoSong, root / "songs" / "Demo Mix" / DemoSong,
             fs::copy_options::recursive);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = 1000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") == 0) cycles = std::max(1, std::atoi(argv[i + 1]));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FILE* console = fdopen(dup(fileno(stdout)), "w");
    if (!console || !freopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "w", stdout)) return 1;
    const fs::path workspace = makeWorkspace();
    if (workspace.empty() || chdir(workspace.c_str()) != 0) return 1;

    long rssAtFirstReport = -1;
    int reportedFrom = 0;
    int failed = 0;
    int wins = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        bool won = false;
        if (!runCycle(won)) ++failed;
        if (won) ++wins;
        if (cycle % ReportEvery == 0 || cycle == cycles) {
            const long rss = residentKb();
            if (rssAtFirstReport < 0) {
                rssAtFirstReport = rss;
                reportedFrom = cycle;
            }
            fprintf(console, "cycle %4d: RSS %ld KB\n", cycle, rss);
            fflush(console);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    fprintf(console, "%d cycles in %.1f s (%d won, %d went astray)\n", cycles, seconds, wins, failed);
    fprintf(console, "RSS growth from cycle %d to %d: %ld KB (goal: at most 64 KB over 1000 cycles)\n",
            reportedFrom, cycles, residentKb() - rssAtFirstReport);
    fclose(console);
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(workspace, ignored);
    return failed == 0 ? 0 : 1;
}
