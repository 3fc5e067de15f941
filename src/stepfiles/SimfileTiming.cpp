/*
 * Turns the text of timing tags into lists of checked numbers. timingTagOf maps a tag name to its
 * kind, and readTimingTag then fills the matching member of ChartTiming. Lists are split at "," by
 * forEachEntry, each entry at "=" by readFields, and each part must pass readNumber. What fails on
 * the way is left out and counted, so one bad entry does not cost the rest of its list.
 */
#include "SimfileTiming.h"

#include "charts/Chart.h"
#include "charts/PlainDecimal.h"
#include "steptext/SimfileTags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

bool readNumber(std::string_view text, double& value) {
    text = trimmed(text);
    if (text.empty()) return false;
    double read;
    // What readPlainDecimal turns down goes to strtod, which needs a terminated string, hence the
    // copy. strtod must use up the whole copy, and the "inf" and "nan" it accepts are refused
    // below. value is written only on success.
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

namespace {

// The numbers of one entry between its "=": how many there are, or 0 when
// one is no number or there are more than Most.
template <size_t Most>
size_t readFields(std::string_view entry, double (&fields)[Most]) {
    size_t count = 0;
    for (;;) {
        const size_t equals = entry.find('=');
        // The count is tested first, so fields is never written past its end. With Most 2, "0=120"
        // gives 2, while "0=120=5" gives 0 because a third part is left over. "4=" gives 0 too, as
        // its empty second part is no number.
        if (count == Most || !readNumber(entry.substr(0, equals), fields[count])) return 0;
        ++count;
        if (equals == std::string_view::npos) return count;
        entry.remove_prefix(equals + 1);
    }
}

// Each non-empty entry of text, separated by ",", to take (false: it is dropped).
template <typename Take>
void forEachEntry(std::string_view text, int& dropped, Take take) {
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view entry = trimmed(text.substr(0, comma));
        // Without a further comma the rest becomes empty, which ends the loop; a comma at the very
        // end adds no entry.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (!entry.empty() && !take(entry)) ++dropped;
    }
}

template <typename Entry>
void keep(std::vector<Entry>& entries, const Entry& entry, int& overCap) {
    // An entry over the cap counts in overCap alone: the callers still return true for it, so it
    // is not counted as dropped as well.
    if (entries.size() < MaxTimingEntries) {
        entries.push_back(entry);
    } else {
        ++overCap;
    }
}

}  // namespace

std::vector<BeatValue> readBeatValues(std::string_view text, int& dropped, int& overCap) {
    std::vector<BeatValue> entries;
    forEachEntry(text, dropped, [&](std::string_view entry) {
        double fields[2];
        if (readFields(entry, fields) != 2) return false;
        keep(entries, BeatValue{fields[0], fields[1]}, overCap);
        return true;
    });
    return entries;
}

std::vector<ScrollTimeline::Speed> readSpeeds(std::string_view text, int& dropped, int& overCap) {
    std::vector<ScrollTimeline::Speed> entries;
    forEachEntry(text, dropped, [&](std::string_view entry) {
        // The zeros matter for the unit, which may be left out: "4=2=1" is read as beat 4, factor
        // 2, span 1 and unit 0, so the span counts beats.
        double fields[4] = {0, 0, 0, 0};
        const size_t count = readFields(entry, fields);
        if (count < 3 || fields[2] < 0 || (fields[3] != 0 && fields[3] != 1)) return false;
        keep(entries, ScrollTimeline::Speed{fields[0], fields[1], fields[2], fields[3] == 1}, overCap);
        return true;
    });
    return entries;
}

bool isValidTempo(double bpm) {
    // From 1 BPM up four beats always last a finite, positive time: only
    // slower tempos need the division (a soft-float call on the handheld).
    if (bpm >= 1) return std::isfinite(bpm);
    // The length of four beats in milliseconds. A tempo of 1e-310 is finite and above 0, but the
    // division overflows to infinity, so it is refused. 0 and NaN also get this far and fail the
    // checks below.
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
    if (name == "SCROLLS") return TimingTag::Scrolls;
    if (name == "SPEEDS") return TimingTag::Speeds;
    return TimingTag::None;
}

namespace {

// Reads value's entries into list, keeping those valid says are.
template <typename Valid>
void readList(std::vector<BeatValue>& list, std::string_view value, int& dropped, int& overCap, Valid valid) {
    list = readBeatValues(value, dropped, overCap);
    // remove_if keeps the remaining entries in file order. For tempos, "0=120,4=0" is read as two
    // entries; the second then fails valid, leaving one in the list and adding one to dropped.
    const auto invalid = std::remove_if(list.begin(), list.end(), [&](const BeatValue& e) { return !valid(e.value); });
    dropped += static_cast<int>(list.end() - invalid);
    list.erase(invalid, list.end());
}

}  // namespace

// A tag that comes again replaces the list read before it, while the counts in notes go on adding
// up over all calls.
void readTimingTag(ChartTiming& timing, TimingTag tag, std::string_view value, ReaderNotes& notes) {
    switch (tag) {
    case TimingTag::None: break;
    case TimingTag::Offset: {
        double seconds;
        // An offset that cannot be read sets 0; it does not keep the earlier value.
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
    // A delay of 0 is kept, unlike a warp or fake of length 0, which is dropped.
    case TimingTag::Delays:
        readList(timing.delays, value, notes.droppedDelays, notes.overCapEntries, [](double seconds) { return seconds >= 0; });
        break;
    case TimingTag::Warps:
        readList(timing.warps, value, notes.droppedWarps, notes.overCapEntries, [](double beats) { return beats > 0; });
        // Counted after the invalid entries are gone, so only the warps kept are added.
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
