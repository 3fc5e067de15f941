// The numbers of SM and SSC timing tags: "#BPMS:0=120,64=240;" and the like
// as lists of beat and value pairs.
#pragma once

#include "charts/ScrollTimeline.h"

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
