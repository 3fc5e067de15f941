// The size of an Ogg Vorbis file's comment headers, read from its pages'
// headers alone: the decoder holds a comment header whole (and copies it),
// so a file whose comments run to megabytes is refused before it is opened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The largest comment header a song's music may carry.
constexpr uint64_t MaxCommentHeaderBytes = 1024 * 1024;

// Whether any link of the Ogg stream in file carries a comment header over
// MaxCommentHeaderBytes. Reads every page's header, skips every page's
// body, holds nothing; leaves the file at its start.
bool oggCommentsTooLarge(FILE* file);
// The same for the file at path (false when it cannot be read, or is no Ogg file).
bool oggCommentsTooLarge(const std::string& path);

// The console line (and the checker's words) for such a file.
std::string commentsTooLargeLine(const std::string& path);
