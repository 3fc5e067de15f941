// Which music files are read as MP3 (Mp3Stream decodes them, MusicStream
// feeds them through the same frame picker as an Ogg Vorbis song).
#pragma once

#include <string>

// Whether the music file is taken as MP3: its extension is "mp3", in any case.
bool isMp3Path(const std::string& path);
