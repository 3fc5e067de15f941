// Decoding a song's Ogg Vorbis music whole into one mixer chunk, in the
// mixer's output format.
#pragma once

#include <cstdint>

class SongInfo;

// Volume of the decoded song chunk (one below the mixer's maximum).
constexpr uint8_t MusicChunkVolume = 127;
// A decoded song larger than this is refused rather than allocated.
constexpr uint64_t MaxDecodedBytes = 512ull * 1024 * 1024;

// Replaces song's music with its decoded musicPath; false (music empty) when
// the file is missing, not Ogg Vorbis, of unknown length or the mixer is closed.
bool decodeMusic(SongInfo& song);
void freeMusic(SongInfo& song);
bool hasMusic(const SongInfo& song);
