// The options file "./res/options": the sound volume between runs.
#pragma once

constexpr const char* OptionsPath = "./res/options";

// Applies the stored volume to the music and every channel; false when absent.
bool readOptions();
// Stores the mixer's average channel volume; false when it cannot be written.
bool writeOptions();
