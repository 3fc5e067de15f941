/*
 * Turns the text of a timing tag into lists of numbers in nested steps: the text is cut at commas,
 * each entry at its "=" signs, and each piece is read as one decimal. The list readers check field
 * counts and ranges before an entry is kept. Both counters are added to and never reset, so one
 * pair can total several tags.
 */
#include "TimingEntries.h"

#include "charts/Chart.h"
#include "charts/PlainDecimal.h"
#include "SimfileTags.h"

#include <cmath>
#include <cstdlib>
#include <string>

bool readNumber(std::string_view text, double& value) {
    text = trimmed(text);
    if (text.empty()) return false;
    double read;
    if (!readPlainDecimal(text, read)) {
        // strtod needs a '\0' at the end, which a view does not promise, hence the copy.
        const std::string copy(text);
        char* end = nullptr;
        read = strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size()) return false;
    }
    // strtod also takes "inf" and "nan" and gives infinity on overflow; value stays untouched on
    // every refusal.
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
        // The limit is tested first, so with two fields the third piece of "1=2=3" is refused
        // before it is written.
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
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (!entry.empty() && !take(entry)) ++dropped;
    }
}

template <typename Entry>
void keep(std::vector<Entry>& entries, const Entry& entry, int& overCap) {
    if (entries.size() < MaxTimingEntries) {
        entries.push_back(entry);
    } else {
        // The entry itself is valid: the callers still return true, so it is not counted in
        // dropped as well.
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
        double fields[4] = {0, 0, 0, 0};
        const size_t count = readFields(entry, fields);
        // A refused entry has count 0 and fails the first test; a unit left out keeps its 0 from
        // above.
        if (count < 3 || fields[2] < 0 || (fields[3] != 0 && fields[3] != 1)) return false;
        keep(entries, ScrollTimeline::Speed{fields[0], fields[1], fields[2], fields[3] == 1}, overCap);
        return true;
    });
    return entries;
}
