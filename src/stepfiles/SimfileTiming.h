// The timing tags of an SM or SSC file (offset, tempos, stops, delays,
// warps, fakes, and how the arrows scroll) as the valid entries a song or
// one chart plays by: their numbers ("#BPMS:0=120,64=240;" and the like as
// lists of beat and value pairs), and which tempos any step file may play at.
#pragma once

#include "charts/SongInfo.h"

#include <string>
#include <string_view>
#include <vector>

struct BeatValue {
    double beat;   // quarter notes from the chart's first row
    double value;  // a tempo, seconds or beats, as the tag says
};

// True when text, trimmed, is one finite decimal number and nothing else.
bool readNumber(std::string_view text, double& value);

// "beat=value" entries separated by ","; empty entries are passed over.
// An entry that is not two finite numbers around one "=" is left out and
// counted in dropped; a valid one past MaxTimingEntries is left out and
// counted in overCap.
std::vector<BeatValue> readBeatValues(std::string_view text, int& dropped, int& overCap);

// "#SPEEDS" entries, "beat=factor=span=unit" (unit 0: the span counts
// beats, 1: seconds; left out, 0), separated by ",". An entry that is not
// three or four finite numbers around "=", with a span of 0 or more and a
// unit of 0 or 1, is left out and counted in dropped; a valid one past
// MaxTimingEntries is left out and counted in overCap.
std::vector<ScrollTimeline::Speed> readSpeeds(std::string_view text, int& dropped, int& overCap);

// A tempo is usable when it is above 0 and four beats of it last a finite
// time: a tiny positive tempo would make every step infinitely long.
bool isValidTempo(double bpm);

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
