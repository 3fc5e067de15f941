// The DWI step-file reader: header values and the four single-player
// charts as timed taps and holds.
#pragma once

#include "BoundedFile.h"
#include "charts/SongInfo.h"

#include <string>
#include <vector>

// True when the file could be opened, whatever it holds; otherwise refusal
// (when given) says why it was not (see openBoundedFile). With headerOnly
// the header and the chart ratings are read but no step item is made.
// The caller has cleared the charts and set folder and musicPath.
bool readDwi(SongInfo& song, const std::string& path, bool headerOnly, FileRefusal* refusal = nullptr);

// Appends the entries of a "#FREEZE:" value ("beat=milliseconds" separated
// by "," and ended by ";", the beat in sixteenth notes) to freezes. Returns
// how many entries were dropped as invalid: no "=", a beat or length that is
// no finite number, or no "," or ";" after it on the line.
int readFreezes(std::vector<Freeze>& freezes, const std::string& value);
