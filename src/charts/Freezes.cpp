#include "Freezes.h"

#include "Chart.h"
#include "PlainDecimal.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// The whole of text as a finite number (spaces around it allowed).
bool readNumber(const std::string& text, double& value) {
    // Exponents, surrounding spaces and more than 15 digits are left to strtod.
    if (readPlainDecimal(text, value)) return true;
    const char* start = text.c_str();
    char* end = nullptr;
    value = strtod(start, &end);
    // When end equals start no number was found; isfinite turns away "inf", "nan" and overflow
    // such as "1e999".
    if (end == start || !std::isfinite(value)) return false;
    return isBlank(end);
}

bool readEntry(const std::string& entry, Freeze& freeze) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) return false;
    double sixteenths = 0, length = 0;
    if (!readNumber(entry.substr(0, equals), sixteenths) || !readNumber(entry.substr(equals + 1), length)) {
        return false;
    }
    // A negative length moves the later steps earlier: time runs back.
    freeze = {sixteenths * 0.25, length};
    return true;
}

}  // namespace

int readFreezes(std::vector<Freeze>& freezes, const std::string& value) {
    int dropped = 0;
    std::string entry;
    for (char c : value) {
        if (c != ',' && c != ';') {
            entry += c;
            continue;
        }
        Freeze freeze;
        if (readEntry(entry, freeze) && freezes.size() < MaxTimingEntries) {
            freezes.push_back(freeze);
        } else if (!isBlank(entry) || c == ',') {
            // A blank entry counts only before a comma: "4=100,;" drops nothing, while "4=100,,;"
            // drops one.
            ++dropped;
        }
        entry.clear();
        // Text after the first semicolon is ignored and not counted.
        if (c == ';') return dropped;
    }
    // The list was never ended: what is left of it is not taken.
    if (!isBlank(entry)) ++dropped;
    return dropped;
}
