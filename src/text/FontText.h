// Text in UTF-8 turned into the bitmap font's bytes: the font holds the 256
// characters of Latin-1, so those are drawn as themselves and the rest as a
// close ASCII form or "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The font's bytes for utf8; a byte that is no part of well-formed UTF-8
// becomes "?".
std::string fontText(std::string_view utf8);
// How many font characters utf8 makes (a wide form such as "..." counts its
// three).
size_t fontLength(std::string_view utf8);

// Characters of one row of the screen (320 pixels of 8-pixel glyphs).
constexpr size_t RowCharacters = 40;

// A text in UTF-8 as the font's characters, cut with "..." when it passes a
// row (or a bar of that many characters, at least 3).
std::string fittedRow(const std::string& utf8, size_t characters = RowCharacters);
// A title or artist without the space a DWI value's ";" became: centred, the row would lean.
std::string withoutTrailingSpaces(std::string text);

// A line of font characters as rows of at most characters each, broken
// between words where it can (a word longer than a row is cut across rows);
// the spaces at a break are dropped. One empty row for an empty line.
std::vector<std::string> wrappedRows(const std::string& line, size_t characters);

// Whether the font draws every character of utf8 as itself or as a close
// form: false when one would be "?" (a script it lacks, a broken sequence).
bool fontDraws(std::string_view utf8);
