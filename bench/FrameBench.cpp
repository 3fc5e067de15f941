// Frame benchmark: the game scene playing the densest chart we have (200
// BPM sixteenths with jumps and holds, over two minutes) through its real
// update and render, on the dummy video driver and the simulated clock.
// Prints the median frame cost, the whole song's cost and the peak number
// of objects. `--frames N` stops after N frames (for callgrind runs).
#include "game/StepGame.h"
#include "keymap/StandardMaps.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "platform/SimulatedDevices.h"
#include "songs/SongLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Workspace = "/tmp/steplane-bench-frames";

void solidBmp(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    // A key-coloured border, so that blits are colour-keyed as in the game.
    SDL_Rect inner{4, 4, static_cast<Uint16>(width - 8), static_cast<Uint16>(height - 8)};
    SDL_FillRect(surface, &inner, SDL_MapRGB(surface->format, r, g / 2, b));
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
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

void prepare() {
    fs::remove_all(Workspace);
    fs::create_directories(Workspace + "/res");
    fs::create_directories(Workspace + "/songs/Bench/densest");
    const std::string res = Workspace + "/res/";
    solidBmp(res + "pad.bmp", 256, 256, 200, 200, 200);
    solidBmp(res + "bar.bmp", 24, 240, 0, 0, 255);
    solidBmp(res + "barlife.bmp", 24, 240, 255, 255, 0);
    for (const char* sheet : {"left", "down", "up", "right", "holdend2", "holdstart2"}) {
        solidBmp(res + sheet + ".bmp", 256, 256, 255, 60, 0);
    }
    solidBmp(res + "hold2.bmp", 512, 256, 0, 128, 128);
    solidBmp(res + "judgenote.bmp", 182, 100, 255, 255, 255);
    fs::copy_file(std::string(STEPLANE_BUILD_DIR) + "/game/res/commandsgp2x", res + "commandsgp2x");
    std::ofstream(Workspace + "/songs/Bench/densest/densest.dwi") << densestChart();
    std::ofstream(Workspace + "/songs/Bench/densest/densest.ogg") << "";
}

}  // namespace

int main(int argc, char** argv) {
    long frameLimit = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) frameLimit = std::atol(argv[i + 1]);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FILE* console = fdopen(dup(fileno(stdout)), "w");
    if (!freopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "w", stdout)) return 1;
    if (!initPlatform()) return 1;
    prepare();
    if (chdir(Workspace.c_str()) != 0) return 1;

    SimulatedDevices machine;
    loadSong(SongToPlay, "songs/Bench/densest", false);
    ChosenDifficulty = SManiac;
    ChosenMix = "Bench";
    const size_t songBytes = 240000ull * 22050 / 1000 * 2;  // four minutes of silence
    SongToPlay.music.abuf = static_cast<Uint8*>(std::calloc(songBytes, 1));
    SongToPlay.music.alen = static_cast<Uint32>(songBytes);
    struct Step {
        double time, release;
        int direction;
    };
    std::vector<Step> steps;
    for (StepSongItem* item : SongToPlay.chart(SManiac).items) {
        const double end = item->kind == ItemHold ? static_cast<StepSongHold*>(item)->getEndTime() : 0;
        steps.push_back({item->getTime(), std::max(item->getTime(), end) + 30, item->getDirection()});
    }
    const size_t items = steps.size();

    auto* game = new StepGame;
    game->init();
    // A tap and a hold on one panel at one time are one press, held to the hold's end.
    for (Step& step : steps) {
        for (const Step& other : steps) {
            if (other.direction == step.direction && other.time == step.time) {
                step.release = std::max(step.release, other.release);
            }
        }
    }
    for (const Step& step : steps) {
        const uint32_t at = game->songStart + static_cast<uint32_t>(std::max(0.0, step.time));
        machine.buttonAt(at, true, gameButton(step.direction));
        machine.buttonAt(game->songStart + static_cast<uint32_t>(step.release), false, gameButton(step.direction));
    }
    std::vector<double> frameMicros;
    size_t peakObjects = 0;
    const auto songBegin = std::chrono::steady_clock::now();
    while (CurrentScene == game && game->running && frameLimit != 0) {
        machine.now += 16;
        const auto begin = std::chrono::steady_clock::now();
        game->update();
        game->render();
        const auto end = std::chrono::steady_clock::now();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        peakObjects = std::max<size_t>(peakObjects, game->objectCount());
        if (frameLimit > 0) --frameLimit;
    }
    const double songMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - songBegin).count();
    const bool won = dynamic_cast<StepEndGame*>(CurrentScene) && static_cast<StepEndGame*>(CurrentScene)->won;
    if (CurrentScene != game) CurrentScene->end();
    game->end();

    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    fprintf(console, "chart items: %zu, frames: %zu, %s\n", items, frameMicros.size(),
            won ? "won" : "not won");
    fprintf(console, "median frame (update + render): %.1f us; slowest: %.1f us\n", median,
            sorted.empty() ? 0 : sorted.back());
    fprintf(console, "whole song: %.1f ms\n", songMillis);
    fprintf(console, "peak objects in the list: %zu\n", peakObjects);
    fclose(console);
    shutdownPlatform();
    return 0;
}
