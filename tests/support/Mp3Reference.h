// A bare libmad decoding loop, the reference our MP3 decoding is held to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The samples of an MP3 made by steplane-tone, interleaved, decoded frame by
// frame with libmad alone: its ID3v2 tag and its leading info frame left
// out. channels and rate out; empty when the file does not decode.
std::vector<int16_t> referenceMp3Samples(const std::string& path, int& channels, long& rate);
