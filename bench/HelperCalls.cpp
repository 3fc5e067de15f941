// Soft-float and division helper calls per frame, for the ARM build of the
// frame benchmark: the wrappers in HelperWrappers.S count every call, and
// each SDL_Flip (the end of a frame's render) closes a frame. At exit the
// median, mean and worst frame are printed to standard error, by kind of
// helper and for the helpers called most.
#include <SDL/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

enum Kind { Double, Single, Division };

struct Helper {
    const char* name;
    Kind kind;
};

constexpr Helper Helpers[] = {
#define HELPER(name, kind) {#name, kind},
#include "HelperList.h"
#undef HELPER
};
constexpr size_t HelperCount = sizeof Helpers / sizeof Helpers[0];

using Counts = std::array<uint32_t, HelperCount>;

struct Recorder {
    Counts current{};
    std::vector<Counts> frames;
    bool started = false;  // the first flip ends the scene's set-up, not a frame

    void endFrame() {
        if (started) frames.push_back(current);
        started = true;
        current.fill(0);
    }

    ~Recorder() {
        if (frames.empty()) return;
        std::fprintf(stderr, "helper calls per frame over %zu frames (update + render):\n", frames.size());
        report("all helpers", [](size_t) { return true; });
        report("double precision", [](size_t h) { return Helpers[h].kind == Double; });
        report("single precision", [](size_t h) { return Helpers[h].kind == Single; });
        report("division", [](size_t h) { return Helpers[h].kind == Division; });
        std::vector<std::pair<uint64_t, size_t>> totals;
        for (size_t h = 0; h < HelperCount; ++h) {
            uint64_t total = 0;
            for (const Counts& frame : frames) total += frame[h];
            if (total > 0) totals.push_back({total, h});
        }
        std::sort(totals.rbegin(), totals.rend());
        std::fprintf(stderr, "most called (mean per frame):");
        for (size_t i = 0; i < totals.size() && i < 8; ++i) {
            std::fprintf(stderr, " __aeabi_%s %.1f", Helpers[totals[i].second].name,
                         static_cast<double>(totals[i].first) / static_cast<double>(frames.size()));
        }
        std::fprintf(stderr, "\n");
    }

    template <typename Selected>
    void report(const char* what, Selected selected) const {
        std::vector<uint64_t> sums;
        uint64_t total = 0;
        for (const Counts& frame : frames) {
            uint64_t sum = 0;
            for (size_t h = 0; h < HelperCount; ++h) {
                if (selected(h)) sum += frame[h];
            }
            sums.push_back(sum);
            total += sum;
        }
        std::sort(sums.begin(), sums.end());
        std::fprintf(stderr, "  %-17s median %llu, mean %.1f, worst %llu\n", what,
                     static_cast<unsigned long long>(sums[sums.size() / 2]),
                     static_cast<double>(total) / static_cast<double>(sums.size()),
                     static_cast<unsigned long long>(sums.back()));
    }
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

}  // namespace

extern "C" {

void steplane_count_helper(uint32_t index) {
    if (index < HelperCount) ++recorder().current[index];
}

int __real_SDL_Flip(SDL_Surface* screen);
int __wrap_SDL_Flip(SDL_Surface* screen) {
    recorder().endFrame();
    return __real_SDL_Flip(screen);
}

}  // extern "C"
