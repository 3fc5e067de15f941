// A game folder for tests: bitmaps and the commands file under res/, a
// song in a session's songToPlay with silent music of a chosen length.
#pragma once

#include "session/Session.h"
#include "framework/StandardMaps.h"
#include "simulation/SimulatedDevices.h"
#include "PerfectPlay.h"
#include "TestFiles.h"

#include <string>
#include <utility>
#include <vector>

// Writes a BMP of one colour (red, green, blue).
void writeSolidBmp(const std::string& path, int width, int height, uint8_t red, uint8_t green,
                   uint8_t blue);

// Every bitmap the game loads, each sheet its own colour; the bar is
// barHeight pixels high.
void writeGameArt(int barHeight = 240);
// The bitmaps of the menus: font sheet, song-select pictures, loading picture.
void writeMenuArt();
// The standard commands files, as steplane-keymap writes them.
void copyStandardCommands();

// Loads the step-file text as the session's chosen song, in full, with
// silent decoded music of musicMs milliseconds (none when musicMs is
// negative), its chart of that difficulty chosen in the mix "Test".
void loadTestSong(Session& session, const std::string& dwi, int musicMs, int difficulty = 1);
// The same with a song folder of the named files (and song.ogg) instead.
void loadTestFolder(Session& session, const std::vector<std::pair<std::string, std::string>>& files,
                    int musicMs, int difficulty = 1);
