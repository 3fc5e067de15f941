// Which picture of a song's folder is its banner.
#pragma once

#include <string>

// The path of the song's banner, or "" when it has none: the file the step
// file names (named, relative to folder; its last part matched without
// regard to case when no file has the exact name) when it is a regular
// file, else a PNG, JPEG or BMP of the folder whose name holds "banner" or
// "bn" in any case. Among several, one holding "banner" comes first, then
// the first by name without regard to case (then byte by byte), so the
// choice never depends on the order the folder lists them in.
std::string findBanner(const std::string& folder, const std::string& named);
