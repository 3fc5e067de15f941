// The desktop window's present step on its own: bench-present
// [upright|turned] [COUNT] [WIDTHxHEIGHT] puts a busy 320x240 screen into
// the default scale-2 window COUNT times (dummy video driver), or, given a
// display's size, full screen on a display of that size, and prints the
// time per present. bench/present.sh counts its instructions against a
// game frame's.
#include "desktop/DesktopWindow.h"
#include "platform/Platform.h"
#include "platform/PlatformDevices.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The real devices on a display of the size given (the dummy driver tells none).
class DisplayOfSize : public SdlDevices {
public:
    int width = 0, height = 0;
    bool displaySize(int* w, int* h) override {
        *w = width;
        *h = height;
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool turned = argc > 1 && std::strcmp(argv[1], "turned") == 0;
    const long count = argc > 2 ? std::atol(argv[2]) : 2000;
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // unless another is named (x11 under Xvfb)
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FILE* console = fdopen(dup(fileno(stdout)), "w");
    if (!freopen("/dev/null", "w", stdout)) return 1;
    DisplayOfSize display;
    if (argc > 3) {
        if (std::sscanf(argv[3], "%dx%d", &display.width, &display.height) != 2) return 2;
        setDevices(&display);
        desktopWindow().settings.fullscreen = true;
    }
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
    fprintf(console, "%s present into a %dx%d %s: %.1f us each\n", turned ? "turned" : "upright", window->w,
            window->h, desktopWindow().isFullscreen() ? "full screen" : "window", count ? micros / count : 0);
    fclose(console);
    shutdownPlatform();
    setDevices(nullptr);
    return 0;
}
