// The cost of the scroll: every arrow on screen placed for one frame, as
// the game places it (the song's moment looked up once through the frame's
// cursor, then whole-number sums per arrow from the positions each step got
// as it appeared), over every frame of a whole song.
//
//   bench-scroll real|speeds SPEED all|busiest
//
// real is the densest real chart we know (Bone Crusher, SMANIAC, from the
// shared DWI files); speeds the real SSC chart with the most speed and
// scroll factors (Demonstration Protocol, its hardest dance-single chart).
// SPEED is a scroll speed as the settings write it ("x1", "C300"). all
// places every frame of the song once; busiest places the frame with the
// most arrows on screen 1000 times. Prints the frames placed and the
// arrows; bench/scroll.sh counts the instructions of scrollFrame with
// callgrind and divides.
#include "charts/ScrollFrame.h"
#include "library/ScrollSpeed.h"
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double FrameMs = 15;
constexpr int ScreenFrom = -64, ScreenTo = 320;  // where an arrow is on screen

struct Arrow {
    ScrollPosition position;  // from its beat, as it appeared
    double time;
};

struct Placed {
    double ms;
    std::vector<uint32_t> arrows;  // indices of the arrows on screen then
};

// One frame: the moment, its frame, and every arrow on screen; the sum of
// their offsets, so that nothing is left out.
__attribute__((noinline)) long scrollFrame(const ScrollTimeline& scroll, ScrollTimeline::Cursor& cursor,
                                           ScrollSpeed speed, const Placed& placed, const std::vector<Arrow>& arrows) {
    const ScrollFrame frame = speed.frame(scroll.at(placed.ms, cursor));
    const auto now = static_cast<int32_t>(placed.ms);
    long sum = 0;
    for (uint32_t i : placed.arrows) {
        const Arrow& arrow = arrows[i];
        sum += frame.offset(arrow.position, static_cast<int32_t>(arrow.time) - now);
    }
    return sum;
}

}  // namespace

// Entered before and after the placing: the guest counter of bench/arm.sh
// notes its count at each entry.
extern "C" __attribute__((noinline)) void steplane_count_mark(const char* name) {
    asm volatile("" : : "r"(name) : "memory");
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: bench-scroll real|speeds SPEED all|busiest\n");
        return 2;
    }
    const std::string shared = STEPLANE_SHARED_DIR;
    SongInfo song;
    song.clearCharts();
    int difficulty = SManiac;
    bool read = false;
    if (strcmp(argv[1], "real") == 0) {
        read = readDwi(song, shared + "/realdata/dwi/barrysir__stepmania-parsing-code/test_sm__Bonecrusher__Bone Crusher.dwi", false);
    } else {
        read = readSimfile(song,
                           shared + "/realdata/sm/noahm__simfile-parser/Club Fantastic Season 2__demonstration protocol__"
                                    "Demonstration_Protocol.ssc",
                           false);
        while (difficulty > Basic && song.chart(difficulty).items.empty()) --difficulty;
    }
    const Chart& chart = song.chart(difficulty);
    if (!read || chart.items.empty() || !chart.scroll) {
        printf("%s: skipped, the shared step files are not here\n", argv[1]);
        return 0;
    }
    ScrollSpeed speed;
    if (!ScrollSpeed::parse(argv[2], speed)) {
        fprintf(stderr, "not a speed: %s\n", argv[2]);
        return 2;
    }
    const ScrollTimeline& scroll = *chart.scroll;
    std::vector<Arrow> arrows;
    for (const StepSongItem* item : chart.items) arrows.push_back({scroll.positionOf(item->beat), item->time});
    for (const Mine& mine : chart.mines) arrows.push_back({scroll.positionOf(mine.beat), mine.time});

    // Which arrows each frame shows, found beforehand (not counted).
    double first = arrows.front().time, last = first;
    for (const Arrow& arrow : arrows) {
        first = std::min(first, arrow.time);
        last = std::max(last, arrow.time);
    }
    std::vector<Placed> frames;
    ScrollTimeline::Cursor cursor;
    size_t busiest = 0, shown = 0;
    for (double ms = first - 3000; ms < last + 1000; ms += FrameMs) {
        Placed placed{ms, {}};
        const ScrollFrame frame = speed.frame(scroll.at(ms, cursor));
        for (uint32_t i = 0; i < arrows.size(); ++i) {
            const int x = frame.offset(arrows[i].position, static_cast<int32_t>(arrows[i].time) - static_cast<int32_t>(ms));
            if (x >= ScreenFrom && x <= ScreenTo) placed.arrows.push_back(i);
        }
        shown += placed.arrows.size();
        if (frames.empty() || placed.arrows.size() > frames[busiest].arrows.size()) busiest = frames.size();
        frames.push_back(std::move(placed));
    }

    long sum = 0;
    cursor = ScrollTimeline::Cursor();
    size_t placedFrames = 0;
    steplane_count_mark("placing");
    if (strcmp(argv[3], "busiest") == 0) {
        for (int round = 0; round < 1000; ++round) {
            sum += scrollFrame(scroll, cursor, speed, frames[busiest], arrows);
            ++placedFrames;
        }
    } else {
        for (const Placed& placed : frames) {
            sum += scrollFrame(scroll, cursor, speed, placed, arrows);
            ++placedFrames;
        }
    }
    steplane_count_mark("placed");
    printf("%s %s %s: %zu frames placed, %zu steps, %.1f arrows on screen a frame, %zu at most (%.0f ms); sum %ld\n",
           argv[1], speed.text().c_str(), argv[3], placedFrames, arrows.size(),
           static_cast<double>(shown) / static_cast<double>(frames.size()), frames[busiest].arrows.size(),
           frames[busiest].ms, sum);
    return 0;
}
