// Decoding a song's MP3 music whole, into the same mixer chunk and through
// the same frame picker as an Ogg Vorbis song.
#pragma once

#include <cstdint>
#include <string>

class SampleBuffer;

// Whether the music file is taken as MP3: its extension is "mp3".
bool isMp3Path(const std::string& path);

// How decoding a stream into a sample buffer ended.
enum class StreamDecode { Whole, Unreadable, Stopped };

// Decodes the MP3 file at path into samples at outRate, logging its stream
// lines as the Ogg decoder does; Stopped when the buffer's limit or memory
// ran out first.
StreamDecode decodeMp3(const std::string& path, SampleBuffer& samples, uint32_t outRate);
