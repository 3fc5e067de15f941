// steplane-screens GAMEDIR OUTDIR: plays through every screen of the game in
// GAMEDIR headless, on the simulated clock, and writes a PNG of each:
// mix select, song select, loading, a game moment, the results, a
// moment of the demo's SSC song with a roll and a mine coming, and the same
// song at x4 halfway through its first stop, and reversed.
#include "common/PngWriter.h"
#include "framework/StandardMaps.h"
#include "game/StepGame.h"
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
#include <cstdio>
#include <map>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string outDir;
// The song time of the game's picture.
constexpr uint32_t GameMomentMs = 13700;
int written = 0;

// The screen as drawn; upright, the game's picture is turned a quarter
// counter-clockwise, as the desktop window shows it (pads at the top), and
// doubled, as the window's default scale.
void capture(const char* name, bool upright = false) {
    std::vector<uint8_t> rgb;
    SDL_LockSurface(Screen);
    auto pixel = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(Screen->pixels) + y * Screen->pitch);
        Uint8 r, g, b;
        SDL_GetRGB(row[x], Screen->format, &r, &g, &b);
        rgb.insert(rgb.end(), {r, g, b});
    };
    const int w = upright ? 2 * Screen->h : Screen->w, h = upright ? 2 * Screen->w : Screen->h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (upright) {
                pixel(y / 2, Screen->h - 1 - x / 2);
            } else {
                pixel(x, y);
            }
        }
    }
    SDL_UnlockSurface(Screen);
    if (writePng(outDir + "/" + name, w, h, rgb)) ++written;
}

void tap(SimulatedDevices& machine, uint32_t at, int key) {
    machine.keyAt(at, true, key);
    machine.keyAt(at + 40, false, key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: steplane-screens GAMEDIR OUTDIR\n");
        return 2;
    }
    char* absolute = realpath(argv[2], nullptr);
    if (!absolute) {
        fprintf(stderr, "steplane-screens: no folder %s\n", argv[2]);
        return 1;
    }
    outDir = absolute;
    free(absolute);
    if (chdir(argv[1]) != 0) return 1;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "w", stdout)) return 1;

    SimulatedDevices machine;
    Session session;  // the run's, read while it runs
    int stage = 0;
    uint32_t stageStart = 0;
    uint32_t songStart = 0;
    int loadingPauses = 0;
    double captureAt = 0;  // song ms of the next capture in a game
    PlayerOptions stored;  // the player's options, kept while the tool sets its own
    auto next = [&] {
        ++stage;
        stageStart = machine.now;
    };
    // A good player's presses: one per panel and time, held to the end of a
    // hold that starts there; 8 ms late up to the game's moment, then (for
    // the results' histogram and life graph, when spreadFromMs is given)
    // spread early and late around that, with a step missed now and then.
    auto planPresses = [&](uint32_t songStart, double spreadFromMs) {
        std::map<std::pair<int, double>, double> presses;
        for (StepSongItem* item : session.songToPlay.chart(session.chosenDifficulty).items) {
            const double end = item->kind == ItemHold ? static_cast<StepSongHold*>(item)->getEndTime() : 0;
            double& until = presses[{item->getDirection(), item->getTime()}];
            until = std::max({until, item->getTime() + 50, end + 20});
        }
        uint32_t seed = 12345;
        const auto uniform = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(2 * range + 1)) - range;
        };
        for (const auto& [press, until] : presses) {
            double late = 8;
            if (spreadFromMs > 0 && press.second > spreadFromMs) {
                if (uniform(20) == 20) continue;  // missed
                late += uniform(11) + uniform(11) + uniform(11);
            } else if (spreadFromMs > 0) {
                late += uniform(5);
            }
            machine.buttonAt(songStart + static_cast<uint32_t>(press.second + late), true, gameButton(press.first));
            machine.buttonAt(songStart + static_cast<uint32_t>(until), false, gameButton(press.first));
        }
    };
    machine.watchers.push_back([&] {
        const uint32_t now = machine.now;
        switch (stage) {
        case 0:
            if (dynamic_cast<StepMenuMix*>(CurrentScene) && CurrentScene->running) next();
            break;
        case 1:
            if (now - stageStart >= 400) {
                capture("mix-select.png");
                tap(machine, now, SDLK_RETURN);
                next();
            }
            break;
        case 2:
            if (dynamic_cast<StepMenuSong*>(CurrentScene) && CurrentScene->running) {
                tap(machine, now + 400, SDLK_DOWN);
                tap(machine, now + 700, SDLK_RIGHT);
                tap(machine, now + 1000, SDLK_RIGHT);
                next();
            }
            break;
        case 3:
            if (now - stageStart >= 1300) {
                capture("song-select.png");
                tap(machine, now, SDLK_RETURN);
                next();
            }
            break;
        case 4:
            // The second pause of the loading screen's first frame follows its render.
            if (auto* loading = dynamic_cast<StepLoading*>(CurrentScene); loading && loading->framesShown == 1 &&
                                                                            ++loadingPauses == 2) {
                capture("loading.png");
                next();
            }
            break;
        case 5:
            // The game is made but not yet started: plan a good player's presses.
            if (dynamic_cast<StepGame*>(CurrentScene)) {
                songStart = now;
                planPresses(songStart, GameMomentMs + 300);
                next();
            }
            break;
        case 6:
            // A moment with a hold held, arrows coming and a judgement shown.
            if (now - songStart >= GameMomentMs) {
                capture("game.png");
                next();
            }
            break;
        case 7:
            if (auto* results = dynamic_cast<StepEndGame*>(CurrentScene); results && results->running) next();
            break;
        case 8:
            if (now - stageStart >= 400) {
                capture("results.png");
                tap(machine, now, SDLK_ESCAPE);
                next();
            }
            break;
        case 9:
            // On to the sixth song, the SSC one with rolls and mines, at the same difficulty.
            if (dynamic_cast<StepMenuSong*>(CurrentScene) && CurrentScene->running) {
                for (int k = 0; k < 4; ++k) tap(machine, now + 400 + 300 * k, SDLK_DOWN);
                tap(machine, now + 1800, SDLK_RETURN);
                next();
            }
            break;
        case 10:
            if (dynamic_cast<StepGame*>(CurrentScene)) {
                songStart = now;
                planPresses(songStart, 0);
                next();
            }
            break;
        case 11:
            // The first roll on its way to the pads, a mine behind it in the next lane.
            if (now - songStart >= 37800) {
                capture("mines-and-rolls.png", true);
                tap(machine, now, SDLK_ESCAPE);
                next();
            }
            break;
        case 12:
            // Back on the song select: a volume key shows the volume for a second.
            if (dynamic_cast<StepMenuSong*>(CurrentScene) && CurrentScene->running) {
                machine.buttonAt(now + 400, true, VolumeDownButton);
                machine.buttonAt(now + 440, false, VolumeDownButton);
                next();
            }
            break;
        case 13:
            if (now - stageStart >= 600) {
                capture("volume.png");
                // And up again: the volume stored in the game's folder stays as it was.
                machine.buttonAt(now + 100, true, VolumeUpButton);
                machine.buttonAt(now + 140, false, VolumeUpButton);
                // The same song at x4: its arrows bunch on a stop.
                stored = session.options;
                session.options.speed = ScrollSpeed::followingTempo(16);
                tap(machine, now + 1200, SDLK_RIGHT);  // its hardest chart
                tap(machine, now + 1500, SDLK_RIGHT);
                tap(machine, now + 1800, SDLK_RETURN);
                next();
            }
            break;
        case 14:
        case 16:
            if (auto* game = dynamic_cast<StepGame*>(CurrentScene); game && game->running) {
                // Near the end of the first stop (beat 24, 600 ms), or 8 beats on, reversed.
                const ScrollTimeline* scroll = session.songToPlay.chart(session.chosenDifficulty).scroll.get();
                captureAt = (scroll ? scroll->timeOf(stage == 14 ? 24 : 32) : 0) + (stage == 14 ? 500 : 0);
                planPresses(game->songStartTicks(), 0);
                next();
            }
            break;
        case 15:
        case 17:
            if (auto* game = dynamic_cast<StepGame*>(CurrentScene); game && game->elapsed() >= captureAt) {
                capture(stage == 15 ? "game-x4-stop.png" : "game-reverse.png", true);
                tap(machine, now, SDLK_ESCAPE);
                stage = 17;
                next();
            }
            break;
        case 18:
            if (dynamic_cast<StepMenuSong*>(CurrentScene) && CurrentScene->running) {
                if (!session.options.reverse) {
                    // Reversed at x2: the pads at the bottom, the arrows rising from the top.
                    session.options.reverse = true;
                    session.options.speed = ScrollSpeed::followingTempo(8);
                    tap(machine, now + 400, SDLK_RETURN);
                    stage = 15;
                    next();
                    break;
                }
                session.options = stored;
                tap(machine, now + 400, SDLK_ESCAPE);
                next();
            }
            break;
        case 19:
            if (dynamic_cast<StepMenuMix*>(CurrentScene) && CurrentScene->running) {
                tap(machine, now + 400, SDLK_ESCAPE);
                next();
            }
            break;
        }
        return false;
    });
    runProgram(session, [](Session& run) { new StepMenuMix(run); });
    fprintf(stderr, "steplane-screens: %d screenshots in %s\n", written, outDir.c_str());
    return written == 9 ? 0 : 1;
}
