// The desktop window's present step on its own: bench-present
// [upright|turned] [COUNT] puts a busy 320x240 screen into the default
// scale-2 window COUNT times (dummy video driver) and prints the time per
// present. bench/present.sh counts its instructions against a game frame's.
#include "platform/DesktopWindow.h"
#include "platform/Platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool turned = argc > 1 && std::strcmp(argv[1], "turned") == 0;
    const long count = argc > 2 ? std::atol(argv[2]) : 2000;
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // unless another is named (x11 under Xvfb)
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FILE* console = fdopen(dup(fileno(stdout)), "w");
    if (!freopen("/dev/null", "w", stdout)) return 1;
    if (!initPlatform()) return 1;
    for (int y = 0; y < Screen->h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(Screen->pixels) + y * Screen->pitch);
        for (int x = 0; x < Screen->w; ++x) row[x] = static_cast<uint16_t>(x * 37 + y * 11);
    }
    const Holding holding = turned ? Holding::QuarterTurnClockwise : Holding::Upright;
    presentScreen(holding);  // the window takes its shape once
    const auto begin = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) presentScreen(holding);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    const SDL_Surface* window = desktopWindow().window();
    fprintf(console, "%s present into a %dx%d window: %.1f us each\n", turned ? "turned" : "upright",
            window->w, window->h, count ? micros / count : 0);
    fclose(console);
    shutdownPlatform();
    return 0;
}
