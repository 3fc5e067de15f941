/*
 * Brings SDL up and down and steers the music through one shared handle, CurrentMusic. Both play
 * functions release the old music through stopMusic before loading, and replayMusic restarts
 * whatever is loaded. Music calls go through devices(), so a simulated set can take them, while
 * the volume calls go straight to SDL_mixer.
 */
#include "Platform.h"

#include "Presentation.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

SDL_Surface* Screen = nullptr;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
std::vector<SDL_Joystick*> Joysticks;
Mix_Music* CurrentMusic = nullptr;

bool initPlatform() {
    openMachine();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        logf("Cant initiate SDL: %s\n", SDL_GetError());
        return false;
    }
    log("SDL initiated\n");
    ScreenWidth = DisplayWidth;
    ScreenHeight = DisplayHeight;
    Screen = openScreen();
    if (!Screen) {
        log("Error while initializing screen\n");
        return false;
    }
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
        if (SDL_Joystick* joystick = SDL_JoystickOpen(i)) Joysticks.push_back(joystick);
    }
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    openAudio();
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool shutdownPlatform() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (uint16_t i = 0; i < Joysticks.size(); ++i) SDL_JoystickClose(Joysticks[i]);
    closeScreen();
    SDL_Quit();
    closeMachine();
    return true;
}

bool playMusicFile(const std::string& path, uint16_t count) {
    stopMusic();
    CurrentMusic = devices().loadMusic(path.c_str());
    if (!CurrentMusic) return false;
    // Count 1 becomes loops 0, played once, and count 0 becomes -1, played forever. A failed start
    // leaves the music loaded until the next stopMusic.
    return devices().playMusic(CurrentMusic, static_cast<int>(count) - 1) == 0;
}

bool playMusicFrom(const std::string& path, long offset, double seconds) {
    stopMusic();
    CurrentMusic = devices().loadMusicFrom(path.c_str(), offset);
    return CurrentMusic && replayMusic(seconds);
}

bool musicPlaying() { return CurrentMusic && devices().playingMusic() != 0; }

bool replayMusic(double seconds) {
    if (!CurrentMusic || devices().playMusic(CurrentMusic, 0) != 0) return false;
    // Seeking comes after the start, since SDL_mixer moves the music that is playing. A failed
    // seek is only logged: the music goes on and the result stays true.
    if (seconds > 0 && devices().setMusicPosition(seconds) == -1) {
        logf("Mix_SetMusicPosition: %s\n", platformError());
    }
    return true;
}

bool stopMusic() {
    if (CurrentMusic) {
        devices().haltMusic();
        devices().freeMusic(CurrentMusic);
        // Cleared so that a second stop does nothing and replayMusic refuses.
        CurrentMusic = nullptr;
    }
    return true;
}

int musicVolume(int volume) { return Mix_VolumeMusic(volume); }
// A negative volume only reads, so the feed's volume stays untouched; otherwise the feed gets the
// value read back from the mixer, after its clamping.
int channelVolume(int volume) {
    const int result = Mix_Volume(-1, volume);
    // Every channel has the same volume: the first one stands for them all.
    if (volume >= 0) setFeedChannelVolume(Mix_Volume(0, -1));
    return result;
}
const char* platformError() { return SDL_GetError(); }

void swapBytes(uint16_t marker, void* data, size_t length) {
    if (marker == 255) return;
    auto* bytes = static_cast<unsigned char*>(data);
    // Swaps from both ends inwards: 01 02 03 04 becomes 04 03 02 01. An odd length keeps its
    // middle byte, and lengths 0 and 1 change nothing.
    for (size_t i = 0; i < length / 2; ++i) std::swap(bytes[i], bytes[length - 1 - i]);
}

void log(const std::string& text) { fwrite(text.data(), 1, text.size(), stdout); }

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(stdout, format, args);
    va_end(args);
}
