// console-cycle-screens GAMEDIR OUTDIR: the whole cycle the console test
// drives through the button device, played headless on the simulated clock
// with the same buttons, and every still screen of it written as the raw
// 320x240 16-bit rows the frame buffer holds (OUTDIR/NAME.raw, in the order
// the test waits for them). The song's tail, after its last step, is no
// still screen (the pads beat): each picture it shows is written as
// game-tail-N.raw. Exit status 0 when the cycle ran to the launcher.
#include "app/ProgramEntry.h"
#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuMix.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "session/Session.h"
#include "simulation/SimulatedDevices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A screen is still once it has not changed for this long.
constexpr uint32_t StillMs = 1000;
// The tail's pictures are taken from this long after the last step's end
// for TailMs; the test's presses in the tail come after them.
constexpr uint32_t TailFromMs = 1500, TailMs = 2500;

std::string outDir;
int written = 0;

std::string screenBytes() {
    std::string bytes;
    SDL_LockSurface(Screen);
    for (int y = 0; y < Screen->h; ++y) {
        bytes.append(static_cast<const char*>(Screen->pixels) + y * Screen->pitch, static_cast<size_t>(Screen->w) * 2);
    }
    SDL_UnlockSurface(Screen);
    return bytes;
}

bool save(const std::string& name, const std::string& bytes) {
    FILE* file = fopen((outDir + "/" + name + ".raw").c_str(), "wb");
    if (!file) return false;
    const bool whole = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (fclose(file) != 0 || !whole) return false;
    ++written;
    return true;
}

template <typename T>
bool showing() {
    return dynamic_cast<T*>(CurrentScene) && CurrentScene->running;
}

// One press and release of buttons held together, from at, as the test's
// masks give them.
void press(SimulatedDevices& machine, uint32_t at, std::initializer_list<uint8_t> buttons, uint32_t heldMs = 100) {
    for (uint8_t button : buttons) machine.buttonAt(at, true, button);
    for (uint8_t button : buttons) machine.buttonAt(at + heldMs, false, button);
}

struct Stage {
    const char* name;              // the still screen's picture, or nullptr for the song's tail
    std::function<bool()> reached;
    std::function<void(uint32_t now)> then;  // the buttons pressed once it is written
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: console-cycle-screens GAMEDIR OUTDIR\n");
        return 2;
    }
    char* absolute = realpath(argv[2], nullptr);
    if (!absolute || chdir(argv[1]) != 0) {
        fprintf(stderr, "console-cycle-screens: no folder %s or %s\n", argv[1], argv[2]);
        free(absolute);
        return 1;
    }
    outDir = absolute;
    free(absolute);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("STEPLANE_FRAMEBUFFER", "", 1);
    setenv("STEPLANE_GPIO_DEVICE", "", 1);
    if (!freopen("/dev/null", "w", stdout)) return 1;

    SimulatedDevices machine;
    Session session;  // the run's, read by the watcher while it runs
    machine.deadline = 10u * 60u * 1000u;
    uint32_t songStart = 0, tailFrom = 0;
    int tailPictures = 0;
    std::set<std::string> tailSeen;
    const std::vector<Stage> stages = {
        {"mix-select", showing<StepMenuMix>, [&](uint32_t now) { press(machine, now, {4}); }},
        {"mix-select-second", showing<StepMenuMix>, [&](uint32_t now) { press(machine, now, {13}); }},
        {"song-select", showing<StepMenuSong>,
         [&](uint32_t now) {
             press(machine, now, {16});
             press(machine, now + 300, {17});
             press(machine, now + 600, {11});
         }},
        {"song-select-no-fail", showing<StepMenuSong>, [&](uint32_t now) { press(machine, now, {13}); }},
        {nullptr, [&] { return tailFrom != 0 && machine.now >= tailFrom + TailMs; },
         [&](uint32_t now) {
             press(machine, now, {12, 15}, 200);
             press(machine, now + 400, {13});
             press(machine, now + 700, {14});
             press(machine, now + 1000, {18});
         }},
        {"results", showing<StepEndGame>, [&](uint32_t now) { press(machine, now, {13}); }},
        {"song-select-played", showing<StepMenuSong>, [&](uint32_t now) { press(machine, now, {8}); }},
        {"mix-select-again", showing<StepMenuMix>, [&](uint32_t now) { press(machine, now, {8}); }},
    };
    size_t stage = 0;
    std::string last;
    uint32_t lastChange = 0, lastLook = 0;
    Scene* lastScene = nullptr;
    bool failed = false;
    machine.watchers.push_back([&] {
        const uint32_t now = machine.now;
        if (stage >= stages.size() || !Screen || now - lastLook < 15) return false;
        lastLook = now;
        if (auto* game = dynamic_cast<StepGame*>(CurrentScene); game && songStart == 0) {
            songStart = now;
            double lastEnd = 0;
            for (StepSongItem* item : session.songToPlay.chart(session.chosenDifficulty).items) {
                const double end = item->kind == ItemHold ? static_cast<StepSongHold*>(item)->getEndTime() : item->getTime();
                lastEnd = std::max(lastEnd, end);
            }
            tailFrom = songStart + static_cast<uint32_t>(lastEnd) + TailFromMs;
        }
        const std::string bytes = screenBytes();
        if (bytes != last || CurrentScene != lastScene) {
            last = bytes;
            lastScene = CurrentScene;
            lastChange = now;
        }
        if (tailFrom != 0 && now >= tailFrom && now < tailFrom + TailMs && tailSeen.insert(bytes).second) {
            failed |= !save("game-tail-" + std::to_string(tailPictures++), bytes);
        }
        const Stage& current = stages[stage];
        if (!current.reached()) return false;
        if (current.name) {
            if (now - lastChange < StillMs) return false;
            failed |= !save(std::to_string(stage) + "-" + current.name, bytes);
        }
        current.then(now);
        ++stage;
        return false;
    });
    runProgram(session, [](Session& run) { new StepMenuMix(run); });
    const bool whole = stage == stages.size() && machine.launcherExecs == 1 && tailPictures > 0 && !failed;
    fprintf(stderr, "console-cycle-screens: %d pictures (%d of the song's tail) in %s%s\n", written, tailPictures,
            outDir.c_str(), whole ? "" : "; the cycle did not run whole");
    return whole ? 0 : 1;
}
