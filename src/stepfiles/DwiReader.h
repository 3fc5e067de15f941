// The DWI step-file reader: header values and the four single-player
// charts as timed taps and holds.
#pragma once

#include "BoundedFile.h"
#include "charts/SongInfo.h"

#include <string>

// True when the file could be opened, whatever it holds; otherwise refusal
// (when given) says why it was not (see openBoundedFile). With headerOnly
// the header and the chart ratings are read but no step item is made.
// The caller has cleared the charts and set folder and musicPath.
bool readDwi(SongInfo& song, const std::string& path, bool headerOnly, FileRefusal* refusal = nullptr);
