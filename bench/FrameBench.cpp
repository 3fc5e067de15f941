// Frame benchmark: the game scene playing whole songs as the player meets
// them, with the game's own art (build/game/res), every step pressed on
// time and every hold held to its end, through its real update and render
// on the dummy video driver and the simulated clock. Three charts: the
// densest real one we know (Bone Crusher, SMANIAC, read from the shared
// step files beside the repository; skipped with a message when they are
// absent) and our own dense 200 BPM chart.
//
//   bench-frames [real|mines|own] [--frames N] [--mark-frames]
//
// mines is the densest real SM chart with mines and rolls (Paradise,
// SMANIAC). real, mines or own plays one chart only (all three by default); --frames N stops each
// after N frames. Prints, per chart, the outcome, the stretch of the
// busiest 10 s, wall clock figures and the peak number of objects. With
// --mark-frames, under callgrind, it dumps the counts after the set-up and
// after every frame, which is how bench/callgrind.sh finds the whole song,
// the busiest 10 s and the worst second.
#include "app/SceneTable.h"
#include "game/StepGame.h"
#include "framework/StandardMaps.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "music/MusicDecoder.h"
#include "library/SongLibrary.h"
#include "session/Session.h"
#include "support/PerfectPlay.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_DUMP_STATS_AT(text) (void)(text)
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

FILE* console = stdout;
long frameLimit = -1;      // frames per chart; -1: the whole song
bool markFrames = false;   // callgrind dumps after the set-up and every frame

void mark(const char* what) {
    if (markFrames && RUNNING_ON_VALGRIND) CALLGRIND_DUMP_STATS_AT(what);
}

// Nearly four minutes of 200 BPM: sixteenths, jumps and a hold every bar.
std::string densestChart() {
    std::string dwi = "#TITLE:Densest;\n#BPM:200;\n#GAP:500;\n#SINGLE:SMANIAC:10:\n";
    const char* bars[] = {"(24682468B9A7", "(1397", "(2B4A"};
    for (int bar = 0; bar < 125; ++bar) {
        dwi += bars[bar % 3];
        dwi += ")4!40000(8642)(AB13)\n";
    }
    return dwi + ";\n";
}

struct BenchChart {
    std::string name;
    std::string text;  // the step file's
    int difficulty;
    std::string extension = ".dwi";
};

// The 10 s of the chart with the most steps (taps and hold heads).
struct Stretch {
    double from = 0;
    size_t steps = 0;
};

Stretch busiestTenSeconds(const std::vector<PlannedStep>& steps) {
    std::vector<double> times;
    for (const PlannedStep& step : steps) times.push_back(step.time);
    std::sort(times.begin(), times.end());
    Stretch best;
    for (size_t first = 0, last = 0; first < times.size(); ++first) {
        while (last < times.size() && times[last] < times[first] + 10000) ++last;
        if (last - first > best.steps) best = {times[first], last - first};
    }
    return best;
}

// Plays the chart perfectly in a fresh game folder; false when it cannot be read.
bool play(const BenchChart& chart, const fs::path& folder) {
    const fs::path song = folder / "songs" / "Bench" / chart.name;
    fs::create_directories(song);
    std::ofstream(song / (chart.name + chart.extension)) << chart.text;
    std::ofstream(song / (chart.name + ".ogg")) << "";
    SimulatedDevices machine;
    Session session;
    if (!loadSong(session.songToPlay, song.string(), false)) return false;
    session.chosenDifficulty = static_cast<uint8_t>(chart.difficulty);
    session.chosenMix = "Bench";
    const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, chart.difficulty);
    size_t holds = 0;
    double lastMs = 0;
    for (const PlannedStep& step : steps) {
        holds += step.endTime >= 0;
        lastMs = std::max({lastMs, step.time, step.endTime});
    }
    // Silent music lasting until two seconds after the last step; counted in
    // 64 bits, as milliseconds times the rate pass 32 bits after 3 minutes.
    const auto songBytes =
        static_cast<size_t>(static_cast<uint64_t>(lastMs + 2000) * static_cast<uint64_t>(AudioFrequency) / 1000 * 2);
    session.songToPlay.music.abuf = static_cast<Uint8*>(std::calloc(songBytes, 1));
    session.songToPlay.music.alen = static_cast<Uint32>(songBytes);

    auto* game = new StepGame(session);
    const auto setUpBegin = std::chrono::steady_clock::now();
    game->init();
    const double setUpMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setUpBegin).count();
    mark("set-up");
    const PerfectPlay plan = planPerfectPlay(
        steps, session.songToPlay.bpm,
        [&](int d, double t, bool down) {
            machine.buttonAt(game->songStartTicks() + static_cast<uint32_t>(std::max(0.0, std::ceil(t))), down,
                             gameButton(d));
        },
        session.songToPlay.chart(chart.difficulty).mines);

    std::vector<double> frameMicros;
    size_t peakObjects = 0;
    const auto songBegin = std::chrono::steady_clock::now();
    for (long frames = 0; CurrentScene == game && game->running && frames != frameLimit; ++frames) {
        machine.now += FramePeriodMs;
        const auto begin = std::chrono::steady_clock::now();
        game->update();
        game->render();
        const auto end = std::chrono::steady_clock::now();
        mark("frame");
        frameMicros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        peakObjects = std::max<size_t>(peakObjects, game->objectCount());
    }
    const double songMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - songBegin).count();
    // The counts the results scene was handed, read before it is ended.
    struct {
        int won;
        uint32_t marvelous, perfect, great, good, boo, missed, maxCombo;
    } counts{}, *results = nullptr;
    if (auto* end = CurrentScene != game ? dynamic_cast<StepEndGame*>(CurrentScene) : nullptr) {
        const JudgementSummary& judged = end->result().summary;
        counts = {end->result().won ? 1 : 0, judged.marvelous, judged.perfect, judged.great, judged.good,
                  judged.boo,                judged.missed,    judged.maxCombo};
        results = &counts;
    }
    if (CurrentScene != game) CurrentScene->end();
    game->end();

    const Stretch busiest = busiestTenSeconds(steps);
    // Frame k (from 0) sees song time 16 (k + 1).
    const long firstFrame = std::max(0L, static_cast<long>(std::ceil(busiest.from / FramePeriodMs)) - 1);
    const long lastFrame = static_cast<long>(std::ceil((busiest.from + 10000) / FramePeriodMs)) - 2;
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    fprintf(console, "chart: %s (%zu items, %zu holds), %zu frames, %s\n", chart.name.c_str(),
            steps.size(), holds, frameMicros.size(), results && results->won ? "won" : "not won");
    if (results) {
        fprintf(console, "judged: %d marvelous of %d, %d perfect, %d great, %d good, %d boo, %d missed; "
                "max combo %d of %d\n", results->marvelous, plan.judgedGroups, results->perfect,
                results->great, results->good, results->boo, results->missed, results->maxCombo,
                plan.judgedGroups + plan.holdPieces);
    }
    fprintf(console, "busiest 10 s: frames %ld to %ld (song %.1f s on, %zu steps)\n", firstFrame,
            lastFrame, busiest.from / 1000, busiest.steps);
    fprintf(console, "set-up: %.1f ms; median frame (update + render): %.1f us; slowest: %.1f us\n",
            setUpMillis, sorted.empty() ? 0 : sorted[sorted.size() / 2], sorted.empty() ? 0 : sorted.back());
    fprintf(console, "whole song: %.1f ms; peak objects in the list: %zu\n", songMillis, peakObjects);
    return true;
}

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frameLimit = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--mark-frames") == 0) {
            markFrames = true;
        } else {
            only = argv[i];
        }
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    console = fdopen(dup(fileno(stdout)), "w");
    if (!console || !freopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "w", stdout)) return 1;

    char folderName[] = "/tmp/steplane-bench-frames-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const fs::path folder = folderName;
    // The game's own art and commands, as the build made them.
    fs::copy(fs::path(STEPLANE_BUILD_DIR) / "game" / "res", folder / "res", fs::copy_options::recursive);
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    installSceneMakers();
    if (!initPlatform()) return 1;

    std::vector<BenchChart> charts;
    if (only.empty() || only == "real") {
        const fs::path real =
            fs::path(STEPLANE_SHARED_DIR) / "realdata/dwi/barrysir__stepmania-parsing-code/test_sm__Bonecrusher__Bone Crusher.dwi";
        if (fs::exists(real)) {
            charts.push_back({"Bone Crusher", readText(real), SManiac});
        } else {
            fprintf(console, "real chart skipped: %s not found\n", real.c_str());
        }
    }
    if (only.empty() || only == "mines") {
        const fs::path mines =
            fs::path(STEPLANE_SHARED_DIR) / "realdata/sm/noahm__simfile-parser/Easy As Pie 2__Paradise (SMILEY)__Paradise.sm";
        if (fs::exists(mines)) {
            charts.push_back({"Paradise", readText(mines), SManiac, ".sm"});
        } else {
            fprintf(console, "mines chart skipped: %s not found\n", mines.c_str());
        }
    }
    if (only.empty() || only == "own") charts.push_back({"Densest", densestChart(), SManiac});
    int status = 0;
    for (const BenchChart& chart : charts) {
        if (!play(chart, folder)) {
            fprintf(console, "chart %s could not be read\n", chart.name.c_str());
            status = 1;
        }
    }
    shutdownPlatform();
    fs::current_path(back);
    fs::remove_all(folder);
    fclose(console);
    return status;
}
