// Decoding a song's Ogg Vorbis or MP3 music whole into one mixer chunk, in
// the mixer's output format.
#pragma once

#include "MusicChunk.h"

#include <SDL/SDL_mixer.h>
#include <string>

// Replaces chunk's samples with the decoded file at path (MP3 when it ends
// in ".mp3", Ogg Vorbis otherwise), exactly the samples decoded; false
// (chunk empty) when the file is missing or holds no such stream, the mixer
// is closed, or the music would pass MaxMusicSeconds, has no sample at all
// or finds no memory (these three with a console line). The samples are
// owned by the chunk's holder, who gives them back with freeMusicChunk.
bool decodeMusicFile(const std::string& path, Mix_Chunk& chunk);
