// Fixture files made by our own tools.
#pragma once

#include <string>

// The shell command that starts one of the build's tools (through the
// emulator under a cross build), quoted, without arguments.
std::string buildTool(const std::string& name);
// True when the build's tools run under an emulator (a cross build).
bool toolsUnderEmulator();

// Writes an Ogg Vorbis test signal (through steplane-tone); true on success.
// serial numbers an Ogg stream; commentBytes adds one comment that long.
bool makeTone(const std::string& path, int rate, int channels, double seconds, int serial = 1,
              long commentBytes = 0);
