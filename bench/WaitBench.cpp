// Where the player waits, on the simulated machine: the guest instructions
// between marks are counted from outside (bench/arm.sh's qemu plugin, or
// callgrind's --dump-before=steplane_count_mark on the desktop). Each mark
// is printed with its name, in the order the counts are written.
//
//   bench-waits start MUSIC [RATE] Return on the song select to the first game
//                                  frame, then every game frame while the rest decodes;
//                                  with RATE (a practice rate in hundredths) the
//                                  loading screen is handed a playback at that rate
//   bench-waits preview MUSIC      a step onto a song whose preview starts at 60 s
//   bench-waits mix DWI_FOLDER OGG MP3
//                                  Return on the mix select to the first frame of
//                                  a 220-song mix, then 120 frames standing still
//   bench-waits banner MUSIC png|jpeg
//                                  a step up the song select onto a song whose
//                                  banner (a 256x80 PNG or a 418x164 JPEG, fitted
//                                  into the song select's strip) its banner strip
//                                  does not hold yet, to the frame end at which it
//                                  is shown; between, each frame's end ("frame"),
//                                  its idle time's slice of the load done
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BannerArt.h"
#include "app/ProgramEntry.h"
#include "common/PngWriter.h"
#include "game/StepGame.h"
#include "framework/StandardMaps.h"
#include "menus/StepLoading.h"
#include "menus/StepMenuMix.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "session/Session.h"
#include "simulation/SimulatedDevices.h"

namespace fs = std::filesystem;

// The counter looks for this function by name: every entry is a mark.
extern "C" __attribute__((noinline)) void steplane_count_mark(const char* name) {
    asm volatile("" : : "r"(name) : "memory");
}

namespace {

FILE* console = nullptr;

void mark(const char* name) {
    std::fprintf(console, "mark %s\n", name);
    steplane_count_mark(name);
}

// Taps of a steady 150 BPM over the song, so that the game has arrows to move.
std::string chartFor(double seconds, double sampleStart) {
    std::string steps;
    const int bars = static_cast<int>(seconds * 150 / 60 / 4) - 2;
    for (int bar = 0; bar < bars; ++bar) steps += bar % 2 ? "(4862)" : "4826(46)\n";
    return "#TITLE:Long Song;\n#ARTIST:Bench;\n#BPM:150;\n#GAP:1000;\n#SAMPLESTART:" + std::to_string(sampleStart) +
           ";\n#SINGLE:BASIC:5:" + steps + ";\n";
}

void addSong(const fs::path& folder, const std::string& music, const std::string& dwi) {
    fs::create_directories(folder);
    fs::copy_file(music, folder / ("music" + fs::path(music).extension().string()));
    std::ofstream(folder / "song.dwi") << dwi;
}

void tap(SimulatedDevices& machine, uint32_t at, int key) {
    machine.keyAt(at, true, key);
    machine.keyAt(at + 40, false, key);
}

// Tells the first turn of the wait after each frame: the frame loop counts
// the frames it begins, and the machine's watchers look on every turn.
struct FrameEnds {
    const Scene* scene = nullptr;
    uint32_t seen = 0;
    bool frameEnded() {
        if (CurrentScene != scene) {
            scene = CurrentScene;
            seen = 0;
        }
        if (!scene || scene->framesBegun() == seen) return false;
        seen = scene->framesBegun();
        return true;
    }
};

int start(SimulatedDevices& machine, PracticeRate rate, Difficulty difficulty) {
    Session session;  // the run's, read while it runs
    session.chosenDifficulty = difficulty;
    FrameEnds frames;
    bool rated = rate.normal();
    uint32_t returnAt = 0;
    int stage = 0;
    std::vector<std::pair<double, int>> steps;
    machine.watchers.push_back([&] {
        const bool frameStep = frames.frameEnded();
        if (auto* loading = dynamic_cast<StepLoading*>(CurrentScene); stage == 2 && loading && !rated) {
            // Before the loading screen's first slice of the lead, as the
            // practice option will make it.
            loading->playback = SongPlayback::open(session.songToPlay.musicPath, rate);
            rated = true;
        }
        if (stage == 2 && steps.empty() && dynamic_cast<StepLoading*>(CurrentScene)) {
            // The game consumes its chart as it goes: the steps are noted before it starts.
            for (StepSongItem* item : session.songToPlay.chart(session.chosenDifficulty).items) {
                steps.push_back({item->getTime(), item->getDirection()});
            }
        }
        if (stage == 0 && dynamic_cast<StepMenuSong*>(CurrentScene) && frameStep) {
            returnAt = machine.now + 1000;  // the list takes commands after 300 ms
            tap(machine, returnAt, SDLK_RETURN);
            stage = 1;
        } else if (stage == 1 && machine.now >= returnAt) {
            mark("return");
            stage = 2;
        } else if (stage == 2 && dynamic_cast<StepGame*>(CurrentScene) && CurrentScene->running && frameStep) {
            mark("first game frame");
            // Every step hit on time, so that the song plays to its end; the
            // planning is the bench's own work, left out of the next frame.
            auto* game = static_cast<StepGame*>(CurrentScene);
            uint8_t buttons[5] = {};
            for (int d = DirectionLeft; d <= DirectionRight; ++d) buttons[d] = gameButton(d);
            for (const auto& [time, direction] : steps) {
                // The song's ms pass at the practice rate.
                const uint32_t at =
                    game->songStartTicks() + static_cast<uint32_t>(std::max(0.0, time) * 100 / rate.percent());
                machine.buttonAt(at, true, buttons[direction]);
                machine.buttonAt(at + 40, false, buttons[direction]);
            }
            mark("presses planned");
            stage = 3;
        } else if (stage == 3 && frameStep) {
            auto* game = dynamic_cast<StepGame*>(CurrentScene);
            MusicStream* music = game && game->songPlayback() ? game->songPlayback()->stream() : nullptr;
            if (music && !music->finished()) {
                mark("game frame");
            } else {
                mark("decoded");
                if (CurrentScene) CurrentScene->running = false;
                stage = 4;
            }
        }
        return false;
    });
    runProgram(session, [](Session& run) { new StepMenuSong(run, "Bench"); });
    return stage == 4 ? 0 : 1;
}

int preview(SimulatedDevices& machine) {
    int stage = 0;
    machine.watchers.push_back([&] {
        auto* songs = dynamic_cast<StepMenuSong*>(CurrentScene);
        if (stage == 0 && songs && songs->running) {
            // The song at 60 s is the second of the listing.
            MenuEntry* onto = songs->menuList->current->down;
            mark("step");
            songs->previewSong(onto);
            mark("preview started");
            songs->running = false;
            stage = 1;
        }
        return false;
    });
    runProgram([](Session& run) { new StepMenuSong(run, "Bench"); });
    return stage == 1 ? 0 : 1;
}

int mix(SimulatedDevices& machine) {
    FrameEnds frames;
    uint32_t returnAt = 0;
    int stage = 0;
    int steady = 0;
    machine.watchers.push_back([&] {
        const bool frameStep = frames.frameEnded();
        if (stage == 0 && dynamic_cast<StepMenuMix*>(CurrentScene) && frameStep) {
            returnAt = machine.now + 400;
            tap(machine, returnAt, SDLK_RETURN);
            stage = 1;
        } else if (stage == 1 && machine.now >= returnAt) {
            mark("return");
            stage = 2;
        } else if (stage == 2 && dynamic_cast<StepMenuSong*>(CurrentScene) && CurrentScene->running && frameStep) {
            mark("first song select frame");
            stage = 3;
        } else if (stage == 3 && frameStep) {
            // A second in, the list stands still and the preview plays.
            if (++steady >= 60) mark("steady frame");
            if (steady == 180) {
                CurrentScene->running = false;
                stage = 4;
            }
        }
        return false;
    });
    runProgram([](Session& run) { new StepMenuMix(run); });
    return stage == 4 ? 0 : 1;
}

// The banner files' size: a banner of the usual 256x80.
constexpr int BannerWidth = 256, BannerHeight = 80;

int banner(SimulatedDevices& machine) {
    FrameEnds frames;
    uint32_t stepAt = 0;
    int stage = 0;
    machine.watchers.push_back([&] {
        const bool frameStep = frames.frameEnded();
        auto* songs = dynamic_cast<StepMenuSong*>(CurrentScene);
        if (!songs || !songs->running || !songs->menuList->current) return false;
        if (stage == 0 && frameStep) {
            // A second on the first song: the strip holds the banners of
            // the first three by then.
            stepAt = machine.now + 1000;
            stage = 1;
        } else if (stage == 1 && frameStep && machine.now >= stepAt) {
            // A step onto the last song, whose banner no row near the first holds.
            mark("step");
            MenuEntry* onto = songs->menuList->current->up;
            songs->previewSong(onto);
            songs->showFeet(static_cast<uint16_t>(onto->index));
            stage = 2;
        } else if (stage == 2 && frameStep) {
            // Each frame's end, its idle time's work on the banners done.
            if (!songs->banner.shownPath().empty()) {
                mark("shown");
                songs->running = false;
                stage = 3;
            } else {
                mark("frame");
            }
        }
        return false;
    });
    runProgram([](Session& run) { new StepMenuSong(run, "Bench"); });
    return stage == 3 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "start" || mode == "preview") && argc == 3) && !(mode == "start" && (argc == 4 || argc == 5)) &&
        !(mode == "mix" && argc == 5) && !(mode == "banner" && argc == 4)) {
        std::fprintf(stderr,
                     "usage: %s start MUSIC [RATE [STEP_FILE]] | preview MUSIC | mix DWI_FOLDER OGG MP3 | banner MUSIC png|jpeg\n",
                     argv[0]);
        return 2;
    }
    const PracticeRate rate = mode == "start" && argc >= 4 ? PracticeRate::ofPercent(std::atoi(argv[3])) : PracticeRate();
    // A step file of our choosing is played at its SMANIAC chart, scrolled by its beats.
    const fs::path stepFile = mode == "start" && argc == 5 ? fs::absolute(argv[4]) : fs::path();
    std::vector<std::string> files;
    for (int i = 2; i < (mode == "start" || mode == "banner" ? 3 : argc); ++i) {
        files.push_back(fs::absolute(argv[i]).string());
    }
    char pattern[] = "/tmp/steplane-waits-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path workspace = pattern;
    fs::copy(std::string(STEPLANE_BUILD_DIR) + "/game/res", workspace / "res");
    if (mode == "start" && !stepFile.empty()) {
        const fs::path folder = workspace / "songs/Bench/long";
        fs::create_directories(folder);
        fs::copy_file(files[0], folder / ("music" + fs::path(files[0]).extension().string()));
        fs::copy_file(stepFile, folder / ("song" + stepFile.extension().string()));
    } else if (mode == "start") {
        addSong(workspace / "songs/Bench/long", files[0], chartFor(180, 30));
    } else if (mode == "preview") {
        addSong(workspace / "songs/Bench/a", files[0], chartFor(180, 30));
        addSong(workspace / "songs/Bench/b", files[0], chartFor(180, 60));
    } else if (mode == "banner") {
        const bool png = std::string(argv[3]) == "png";
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            const fs::path folder = workspace / "songs/Bench" / name;
            addSong(folder, files[0], chartFor(180, 30));
            const bool written = png ? writePng((folder / "banner.png").string(), BannerWidth, BannerHeight,
                                                artwork(BannerWidth, BannerHeight))
                                     : writeJpeg((folder / "banner.jpg").string(), 418, 164);
            if (!written) return 1;
        }
    } else {
        std::vector<fs::path> dwis;
        for (const auto& entry : fs::recursive_directory_iterator(files[0])) {
            if (entry.path().extension() == ".dwi") dwis.push_back(entry.path());
        }
        std::sort(dwis.begin(), dwis.end());
        if (dwis.empty()) return 1;
        for (int i = 0; i < 220; ++i) {
            const fs::path folder = workspace / "songs/Real Mix" / ("song" + std::to_string(1000 + i));
            fs::create_directories(folder);
            fs::copy_file(dwis[i % dwis.size()], folder / "song.dwi");
            const std::string& music = files[1 + i % 2];
            fs::copy_file(music, folder / ("music" + fs::path(music).extension().string()));
        }
    }
    if (chdir(workspace.c_str()) != 0) return 1;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    console = fdopen(dup(fileno(stdout)), "w");
    if (!freopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "w", stdout)) return 1;
    int status = 0;
    {
        SimulatedDevices machine;
        machine.outputFrequency = AudioFrequency;
        machine.outputChannels = AudioChannels;
        status = mode == "start"     ? start(machine, rate, stepFile.empty() ? Basic : SManiac)
                 : mode == "preview" ? preview(machine)
                 : mode == "banner"  ? banner(machine)
                                     : mix(machine);
    }
    std::fprintf(console, "%s\n", status == 0 ? "done" : "NOT done");
    fclose(console);
    fs::remove_all(workspace);
    return status;
}
