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
