// The timing tags of an SM or SSC file (offset, tempos, stops, delays,
// warps, fakes, and how the arrows scroll) as the valid entries a song or
// one chart plays by.
#pragma once

#include "charts/SongInfo.h"
#include "TimingEntries.h"

#include <string>
#include <string_view>
#include <vector>

// Files write 210 1/3 as 210.333: a step this close to a stop, delay, warp
// or fake beat lies on it.
constexpr double SimfileBeatTolerance = 0.001;

struct ChartTiming {
    double offsetSeconds = 0;       // where beat 0 lies in the music, negated
    std::vector<BeatValue> tempos;  // beats per minute, each valid or the negative of a valid one, file order
    std::vector<BeatValue> stops;   // seconds (below 0: time runs back); steps on the beat come first
    std::vector<BeatValue> delays;  // seconds, none negative; steps on the beat come after
    std::vector<BeatValue> warps;   // lengths in beats, each positive: skipped, in no time
    std::vector<BeatValue> fakes;   // lengths in beats, each positive: shown by others, not played here
    std::vector<ScrollTimeline::Scroll> scrolls;  // "#SCROLLS": factors on the scroll, any finite one
    std::vector<ScrollTimeline::Speed> speeds;    // "#SPEEDS": speed factors reached over a span
};

enum class TimingTag { None, Offset, Tempos, Stops, Delays, Warps, Fakes, Scrolls, Speeds };

// The timing tag an upper-cased tag name stands for ("#FREEZES" is "#STOPS").
TimingTag timingTagOf(const std::string& name);

// Replaces the tag's entries in timing by value's; entries that cannot be
// read or are invalid are left out and counted in notes.
void readTimingTag(ChartTiming& timing, TimingTag tag, std::string_view value, ReaderNotes& notes);
