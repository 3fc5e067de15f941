/*
 * Opens a song's stream, decodes it to the end and moves its samples into the chunk.
 */
#include "MusicDecoder.h"

#include "MusicStream.h"

bool decodeMusicFile(const std::string& path, Mix_Chunk& chunk) {
    freeMusicChunk(chunk);
    std::unique_ptr<MusicStream> stream = MusicStream::open(path);
    if (!stream) return false;
    stream->decodeAll();
    return stream->keep(chunk);
}
