#include "SimfileTiming.h"

#include "SimfileTags.h"
#include "charts/Chart.h"
#include "charts/PlainDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

bool readNumber(std::string_view text, double& value) {
    text = trimmed(text);
    if (text.empty()) return false;
    double read;
    if (!readPlainDecimal(text, read)) {
        const std::string copy(text);
        char* end = nullptr;
        read = strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size()) return false;
    }
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

std::vector<BeatValue> readBeatValues(std::string_view text, int& dropped, int& overCap) {
    std::vector<BeatValue> entries;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view entry = trimmed(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (entry.empty()) continue;
        const size_t equals = entry.find('=');
        BeatValue read;
        if (equals != std::string_view::npos && readNumber(entry.substr(0, equals), read.beat) &&
            readNumber(entry.substr(equals + 1), read.value)) {
            if (entries.size() < MaxTimingEntries) {
                entries.push_back(read);
            } else {
                ++overCap;
            }
        } else {
            ++dropped;
        }
    }
    return entries;
}

bool isValidTempo(double bpm) {
    // From 1 BPM up four beats always last a finite, positive time: only
    // slower tempos need the division (a soft-float call on the handheld).
    if (bpm >= 1) return std::isfinite(bpm);
    const double measure = 60000 / bpm * 4;
    return std::isfinite(bpm) && bpm > 0 && std::isfinite(measure) && measure > 0;
}

TimingTag timingTagOf(const std::string& name) {
    if (name == "OFFSET") return TimingTag::Offset;
    if (name == "BPMS") return TimingTag::Tempos;
    if (name == "STOPS" || name == "FREEZES") return TimingTag::Stops;
    if (name == "DELAYS") return TimingTag::Delays;
    if (name == "WARPS") return TimingTag::Warps;
    if (name == "FAKES") return TimingTag::Fakes;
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
    }
}
