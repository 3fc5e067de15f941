// Text values of step files: cut to the length kept, and as valid UTF-8,
// what the font and the JSON tools can rely on, whatever bytes a file holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ReaderNotes;

// The most of a text header value (title, subtitle, artist, music name)
// that is kept: a row of the song select shows 40 characters.
constexpr size_t HeaderValueCap = 1024;

// value cut to HeaderValueCap bytes, counted in notes when it was longer.
std::string_view cutHeaderValue(std::string_view value, ReaderNotes& notes);

// Length in bytes of the well-formed UTF-8 sequence at the front of text,
// or 0 for a byte that begins none (overlong forms, surrogates and code
// points past U+10FFFF included).
size_t utf8SequenceLength(std::string_view text);

// text with each byte that does not belong to a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points past U+10FFFF included)
// replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// text as it stands when it is well-formed UTF-8, else read as Latin-1
// (older DWI files are), each byte its own character.
std::string utf8OrLatin1(std::string_view text);
// The same, text itself handed back when it is well-formed: no copy.
std::string utf8OrLatin1(std::string&& text);
