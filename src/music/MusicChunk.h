// A song's music decoded whole into one mixer chunk: what the decoder and
// the stream that fills it share (its volume, the longest music taken), and
// how its holder gives the samples back.
#pragma once

#include <SDL/SDL_mixer.h>
#include <cstdint>
#include <cstdlib>

// Volume of the decoded song chunk (one below the mixer's maximum).
constexpr uint8_t MusicChunkVolume = 127;
// A song whose decoded music would play longer than this is refused
// (about 53 MB at 22050 Hz mono).
constexpr int MaxMusicSeconds = 20 * 60;

// Frees the chunk's samples and leaves it empty.
inline void freeMusicChunk(Mix_Chunk& chunk) {
    std::free(chunk.abuf);
    chunk.abuf = nullptr;
    chunk.alen = 0;
}
