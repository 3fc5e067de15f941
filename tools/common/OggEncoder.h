// Encodes 16-bit PCM into an Ogg Vorbis file (for our fixtures and the
// demo mix; the game itself only decodes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// samples: interleaved, channels per frame. quality: -0.1 to 1. serial: the
// logical stream's number (links of a chained file need different ones).
bool writeOgg(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
              float quality = 0.3f, const std::vector<std::string>& comments = {}, int serial = 1);
