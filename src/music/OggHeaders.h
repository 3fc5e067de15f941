// The size of an Ogg Vorbis file's comment headers, read from its pages'
// headers alone: the decoder holds a comment header whole (and copies it),
// so a file whose comments run to megabytes is refused before it is opened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The largest comment header a song's music may carry.
constexpr uint64_t MaxCommentHeaderBytes = 1024 * 1024;

// Which links of a stream the check reads. The game reads the first link's
// header pages only (a few kilobytes, read again by the decoder at once);
// the checker walks every page of the file, which on the console's card is
// a read of the whole file, to find a later link's comments too.
enum class OggLinks { First, Every };

// Whether a link of the Ogg stream in file (the first, or every one)
// carries a comment header over MaxCommentHeaderBytes. Reads pages'
// headers, skips their bodies, holds nothing; leaves the file at its start.
bool oggCommentsTooLarge(FILE* file, OggLinks links = OggLinks::First);
// The same for the file at path (false when it cannot be read, or is no Ogg file).
bool oggCommentsTooLarge(const std::string& path, OggLinks links = OggLinks::First);

// The console line (and the checker's words) for such a file.
std::string commentsTooLargeLine(const std::string& path);
