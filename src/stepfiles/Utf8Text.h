// Text of step files as valid UTF-8: what the font and the JSON tools can
// rely on, whatever bytes a file holds.
#pragma once

#include <string>
#include <string_view>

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
