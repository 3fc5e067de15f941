// The player's settings file "./res/settings": text lines "name=value",
// read once at start-up. It holds the audio offset; the binary options
// file beside it keeps only the volume.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* SettingsPath = "./res/settings";
// The offsets a player can set, in milliseconds either way.
constexpr int32_t MaxAudioOffsetMs = 1000;

// Milliseconds the music is heard after it is played (negative: before).
// The game's song clock runs this much behind the mixer; 0 by default.
extern int32_t AudioOffsetMs;

// Reads the settings file into AudioOffsetMs. A missing, empty, garbled or
// out-of-range offset writes one console line saying so and leaves 0.
// True when the file gave an offset.
bool readSettings();

// The offset a text states: a whole number of milliseconds, optionally
// signed, within MaxAudioOffsetMs; false (offset untouched) otherwise.
bool parseAudioOffset(const std::string& text, int32_t& offset);

// Stores offset in the settings file, keeping its other lines byte for
// byte; false when the file cannot be written, and false with a console
// line, the file untouched, when it cannot be read whole or is over 1 MiB.
bool writeAudioOffset(int32_t offset);
