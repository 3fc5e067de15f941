// The SM and SSC step-file reader: header values, timing, and the
// dance-single charts as timed taps, holds, rolls and mines.
#pragma once

#include "BoundedFile.h"
#include "charts/SongInfo.h"

#include <string>
#include <string_view>

// True when the file could be opened, whatever it holds. With headerOnly
// the header and the chart ratings are read but no step item is made.
// An ".ssc" path (in any case) is read as SSC, any other as SM. The caller
// has cleared the charts and set folder and musicPath.
// refusal (when given) says why a file was not read (see openBoundedFile).
bool readSimfile(SongInfo& song, const std::string& path, bool headerOnly, FileRefusal* refusal = nullptr);

// The same for text already in memory, read as SSC when ssc is set.
void readSimfileText(SongInfo& song, std::string_view text, bool ssc, bool headerOnly);
