// The options file "./res/options": the sound volume between runs.
#pragma once

constexpr const char* OptionsPath = "./res/options";

// Applies the stored volume to the music and every channel; false, the
// volumes left at their defaults, when the file is absent or is not one
// writeOptions wrote (a wrong marker, version or length: one console line).
bool readOptions();
// Stores the mixer's average channel volume; false, with a console line,
// when it cannot be written. "vol=" is logged only for a stored volume.
bool writeOptions();
