// The player's settings file "./res/settings": text lines "name=value",
// read once at start-up. It holds the audio offset and the player's options
// (speed, life, reverse, the song list's order); the binary options file
// beside it keeps only the volume.
#pragma once

#include "PlayerOptions.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* SettingsPath = "./res/settings";
// The offsets a player can set, in milliseconds either way.
constexpr int32_t MaxAudioOffsetMs = 1000;

// Reads the settings file into options, each option it does not give at
// its default. A missing, empty, garbled or out-of-range offset writes one
// console line saying so and leaves 0. True when the file gave an offset.
bool readSettings(PlayerOptions& options);

// The offset a text states: a whole number of milliseconds, optionally
// signed, within MaxAudioOffsetMs; false (offset untouched) otherwise.
bool parseAudioOffset(const std::string& text, int32_t& offset);

// Stores name=value in the settings file, keeping its other lines byte for
// byte, and replacing the file whole; false with a console line (and
// problem, when given, in the game's words), the file untouched, when it
// cannot be written, or cannot be read whole or is over 1 MiB.
bool writeSetting(const std::string& name, const std::string& value, std::string* problem = nullptr);
struct Setting {
    std::string name, value;
};
// writeSetting of every one of settings, the file replaced once.
bool writeSettings(const std::vector<Setting>& settings, std::string* problem = nullptr);
// writeSetting of "offset".
bool writeAudioOffset(int32_t offset);
// writeSettings of "speed", "life", "reverse" and "order" as they stand in
// options (the practice rate is never stored).
bool writePlayerOptions(const PlayerOptions& options, std::string* problem = nullptr);
