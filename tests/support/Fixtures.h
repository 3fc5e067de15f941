// Fixture files made by our own tools.
#pragma once

#include <string>

// Writes an Ogg Vorbis test signal (through steplane-tone); true on success.
bool makeTone(const std::string& path, int rate, int channels, double seconds);
