#include "SimfileTiming.h"

#include <algorithm>
#include <cmath>

TimingTag timingTagOf(const std::string& name) {
    if (name == "OFFSET") return TimingTag::Offset;
    if (name == "BPMS") return TimingTag::Tempos;
    if (name == "STOPS" || name == "FREEZES") return TimingTag::Stops;
    if (name == "DELAYS") return TimingTag::Delays;
    if (name == "WARPS") return TimingTag::Warps;
    if (name == "FAKES") return TimingTag::Fakes;
    if (name == "SCROLLS") return TimingTag::Scrolls;
    if (name == "SPEEDS") return TimingTag::Speeds;
    return TimingTag::None;
}

namespace {

// Reads value's entries into list, keeping those valid says are.
template <typename Valid>
void readList(std::vector<BeatValue>& list, std::string_view value, int& dropped, int& overCap, Valid valid) {
    list = readBeatValues(value, dropped, overCap);
    const auto invalid = std::remove_if(list.begin(), list.end(), [&](const BeatValue& e) { return !valid(e.value); });
    dropped += static_cast<int>(list.end() - invalid);
    list.erase(invalid, list.end());
}

}  // namespace

void readTimingTag(ChartTiming& timing, TimingTag tag, std::string_view value, ReaderNotes& notes) {
    switch (tag) {
    case TimingTag::None: break;
    case TimingTag::Offset: {
        double seconds;
        timing.offsetSeconds = readNumber(value, seconds) ? seconds : 0;
        break;
    }
    case TimingTag::Tempos:
        // A negative tempo takes its beats' time back.
        readList(timing.tempos, value, notes.droppedTempos, notes.overCapEntries, [](double bpm) { return isValidTempo(std::fabs(bpm)); });
        break;
    case TimingTag::Stops:
        // A negative stop moves every later step earlier; every finite length is one.
        timing.stops = readBeatValues(value, notes.droppedStops, notes.overCapEntries);
        break;
    case TimingTag::Delays:
        readList(timing.delays, value, notes.droppedDelays, notes.overCapEntries, [](double seconds) { return seconds >= 0; });
        break;
    case TimingTag::Warps:
        readList(timing.warps, value, notes.droppedWarps, notes.overCapEntries, [](double beats) { return beats > 0; });
        notes.warps += static_cast<int>(timing.warps.size());
        break;
    case TimingTag::Fakes:
        readList(timing.fakes, value, notes.droppedFakes, notes.overCapEntries, [](double beats) { return beats > 0; });
        notes.fakes += static_cast<int>(timing.fakes.size());
        break;
    case TimingTag::Scrolls:
        // A factor below 0 runs the arrows backwards; every finite one is one.
        timing.scrolls.clear();
        for (const BeatValue& entry : readBeatValues(value, notes.droppedScrolls, notes.overCapEntries)) {
            timing.scrolls.push_back({entry.beat, entry.value});
        }
        break;
    case TimingTag::Speeds:
        timing.speeds = readSpeeds(value, notes.droppedSpeeds, notes.overCapEntries);
        break;
    }
}
