// The command-line options of the build's presentation: the desktop
// window's size and turning; the handheld takes no arguments at all.
#pragma once

class CommandLine;

// Adds this build's presentation options; false when the program takes no
// command-line arguments at all.
bool addPresentationOptions(CommandLine& line);
