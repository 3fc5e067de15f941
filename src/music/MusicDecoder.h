// Decoding a song's Ogg Vorbis or MP3 music whole into one mixer chunk, in
// the mixer's output format.
#pragma once

#include <SDL/SDL_mixer.h>
#include <cstdint>
#include <string>

// Volume of the decoded song chunk (one below the mixer's maximum).
constexpr uint8_t MusicChunkVolume = 127;
// A song whose decoded music would play longer than this is refused
// (about 53 MB at 22050 Hz mono).
constexpr int MaxMusicSeconds = 20 * 60;

// Replaces chunk's samples with the decoded file at path (MP3 when it ends
// in ".mp3", Ogg Vorbis otherwise), exactly the samples decoded; false
// (chunk empty) when the file is missing or holds no such stream, the mixer
// is closed, or the music would pass MaxMusicSeconds, has no sample at all
// or finds no memory (these three with a console line). The samples are
// owned by the chunk's holder, who gives them back with freeMusicChunk.
bool decodeMusicFile(const std::string& path, Mix_Chunk& chunk);
void freeMusicChunk(Mix_Chunk& chunk);
