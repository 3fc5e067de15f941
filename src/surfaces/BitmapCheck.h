// A look at a BMP file before SDL reads it.
#pragma once

#include <string>

// True when the file is a BMP that SDL 1.2 reads correctly: a header it
// knows (OS/2 12 bytes, Windows 40 bytes or longer), a depth and a
// compression it reads, at most 8192 pixels a side, and a header, colour
// masks, palette and pixel data that all lie inside the file. So a damaged
// bitmap is refused rather than read past its end, past its palette or
// into an absurd allocation.
bool readableBitmap(const std::string& path);
