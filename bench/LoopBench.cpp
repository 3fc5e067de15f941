// The frame loop on the real machine, in real time (SDL's dummy video
// driver unless another is set): how far apart the frames begin, and how
// long an input can wait between two turns of the loop taking input.
//
//   bench-loop [FRAMES]      default 400 frames (6 s)
#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/Scene.h"
#include "platform/PlatformDevices.h"
#include "platform/Presentation.h"

namespace {

int64_t microsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The real devices, noting the moment of every pump.
class TimedDevices : public SdlDevices {
public:
    void pumpEvents() override {
        pumps.push_back(microsNow());
        SdlDevices::pumpEvents();
    }
    std::vector<int64_t> pumps;
};

// A scene with nothing to do but note when each frame begins.
class CountingScene : public Scene {
public:
    CountingScene(std::vector<int64_t>& starts, size_t frames) : starts(starts), frames(frames) {}
    bool update() override {
        starts.push_back(microsNow());
        Scene::update();
        if (starts.size() >= frames) running = false;
        return true;
    }

private:
    std::vector<int64_t>& starts;
    size_t frames;
};

// The value below which the given share of the values lies.
double quantile(std::vector<int64_t> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))]);
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 400;
    if (frames < 2) {
        std::fprintf(stderr, "usage: %s [FRAMES]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "bench-loop: %s\n", SDL_GetError());
        return 1;
    }
    auto* devices = new TimedDevices;
    setDevices(devices);
    std::vector<int64_t> starts;
    auto* scene = new CountingScene(starts, static_cast<size_t>(frames));
    scene->init();
    scene->run();  // deletes the scene
    setDevices(nullptr);

    std::vector<int64_t> intervals;
    for (size_t i = 1; i < starts.size(); ++i) intervals.push_back(starts[i] - starts[i - 1]);
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < devices->pumps.size(); ++i) gaps.push_back(devices->pumps[i] - devices->pumps[i - 1]);
    const double mean = static_cast<double>(starts.back() - starts.front()) / static_cast<double>(intervals.size());
    std::printf("kernel tick assumed: %u ms\n", static_cast<unsigned>(kernelTickMs()));
    std::printf("frames: %zu, mean interval %.2f ms (median %.2f, shortest %.2f, longest %.2f)\n", starts.size(),
                mean / 1000, quantile(intervals, 0.5) / 1000,
                static_cast<double>(*std::min_element(intervals.begin(), intervals.end())) / 1000,
                static_cast<double>(*std::max_element(intervals.begin(), intervals.end())) / 1000);
    std::printf("input taken: %zu times, %.1f a frame; between two takings median %.0f us, 99th percentile %.0f us, "
                "longest %.0f us\n",
                devices->pumps.size(), static_cast<double>(devices->pumps.size()) / static_cast<double>(starts.size()),
                quantile(gaps, 0.5), quantile(gaps, 0.99), static_cast<double>(*std::max_element(gaps.begin(), gaps.end())));
    delete devices;
    SDL_Quit();
    return 0;
}
