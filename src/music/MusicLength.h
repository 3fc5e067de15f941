// How long a music file plays once decoded, read from its headers (Ogg
// Vorbis) or its frame headers (MP3) without decoding a sound: the song
// checker times thousands of songs this way.
#pragma once

#include <string>

// Milliseconds the file at path would play in the mixer's output format,
// as decodeMusicFile would make it from an undamaged file; below 0 when
// the headers leave it unsure (unreadable, unseekable, a chained Ogg,
// longer than MaxMusicSeconds, or the mixer closed): the caller then
// decodes it.
double probeMusicMs(const std::string& path);
