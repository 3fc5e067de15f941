// Text in UTF-8 turned into the bitmap font's bytes: the font holds the 256
// characters of Latin-1, so those are drawn as themselves and the rest as a
// close ASCII form or "?".
#pragma once

#include <string>
#include <string_view>

// The font's bytes for utf8; a byte that is no part of well-formed UTF-8
// becomes "?".
std::string fontText(std::string_view utf8);
// How many font characters utf8 makes (a wide form such as "..." counts its
// three).
size_t fontLength(std::string_view utf8);
