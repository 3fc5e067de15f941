// The platform layer: bring-up and shutdown of SDL video, joysticks and
// audio, the display globals, the one music stream, diagnostics and the
// byte-order helper of the binary files.
#pragma once

#include "PlatformDevices.h"

#include <cstdint>
#include <string>
#include <vector>

extern SDL_Surface* Screen;          // the video surface; none before bring-up
extern int32_t ScreenWidth;          // 320 after bring-up
extern int32_t ScreenHeight;         // 240 after bring-up
extern std::vector<SDL_Joystick*> Joysticks;  // opened joysticks, descending index
extern Mix_Music* CurrentMusic;      // the music last loaded by playMusicFile

// Display size and audio format of the console.
constexpr int DisplayWidth = 320;
constexpr int DisplayHeight = 240;
constexpr int DisplayDepth = 16;
constexpr int AudioFrequency = 22050;
constexpr int AudioChannels = 1;
constexpr int AudioBufferFrames = 128;

bool initPlatform();
bool shutdownPlatform();

// Stops the current music and plays the file; count 0 loops forever.
bool playMusicFile(const std::string& path, uint16_t count);
// Stops the current music and plays the file's bytes from offset on once,
// from seconds into them (see loadMusicFrom).
bool playMusicFrom(const std::string& path, long offset, double seconds);
bool stopMusic();
// Whether the music last loaded is still playing.
bool musicPlaying();
// Plays the music last loaded once more, from seconds into it (-1 from
// Mix_SetMusicPosition is logged); false when none is loaded.
bool replayMusic(double seconds);

// Reverses the length bytes at data unless marker is 255 (same byte order).
void swapBytes(uint16_t marker, void* data, size_t length);

// The mixer's volumes, 0 to 128; -1 reads without changing. Channel
// volume is that of every channel (their average when read).
int musicVolume(int volume);
int channelVolume(int volume);
// The text of the last SDL or SDL_mixer failure.
const char* platformError();

// Writes text to standard output unchanged (no line end, no flush).
void log(const std::string& text);
// printf-style convenience over log.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The clock everything reads, in milliseconds.
inline uint32_t ticks() { return devices().ticks(); }
inline void delay(uint32_t ms) { devices().delay(ms); }
