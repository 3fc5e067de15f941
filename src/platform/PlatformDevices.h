// The seam between the game and the machine: clock, delays, event queue,
// mixer channels, music stream and the launcher exec. Production uses
// SdlDevices; tests install a simulated set so that every frame is
// deterministic.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdint>

class PlatformDevices {
public:
    virtual ~PlatformDevices() = default;

    // Milliseconds since start-up (SDL_GetTicks).
    virtual uint32_t ticks() = 0;
    // Sleeps (or, simulated, advances the clock) by ms milliseconds.
    virtual void delay(uint32_t ms) = 0;

    virtual void pumpEvents() = 0;
    // 1 and fills event when one was waiting, else 0.
    virtual int pollEvent(SDL_Event* event) = 0;

    // Plays the chunk once on the first free channel; the channel or -1.
    virtual int playChunk(Mix_Chunk* chunk) = 0;
    // Number of channels playing (Mix_Playing(-1)).
    virtual int channelsPlaying() = 0;
    virtual void haltChannels() = 0;
    // Output frequency and channel count of the open mixer; false when closed.
    virtual bool querySpec(int* frequency, int* channels) = 0;

    virtual Mix_Music* loadMusic(const char* path) = 0;
    // loops as Mix_PlayMusic takes it: -1 forever, 0 once. 0 on success.
    virtual int playMusic(Mix_Music* music, int loops) = 0;
    virtual void haltMusic() = 0;
    virtual void freeMusic(Mix_Music* music) = 0;
    // Seconds into the music; -1 on failure.
    virtual int setMusicPosition(double seconds) = 0;
    // 1 while the music stream plays (Mix_PlayingMusic), 0 once halted or at its end.
    virtual int playingMusic() = 0;

    // Changes to the console's folder and replaces the process with its
    // launcher; returns only when that failed.
    virtual void execLauncher() = 0;
};

// The real machine, through SDL and SDL_mixer.
class SdlDevices : public PlatformDevices {
public:
    uint32_t ticks() override;
    void delay(uint32_t ms) override;
    void pumpEvents() override;
    int pollEvent(SDL_Event* event) override;
    int playChunk(Mix_Chunk* chunk) override;
    int channelsPlaying() override;
    void haltChannels() override;
    bool querySpec(int* frequency, int* channels) override;
    Mix_Music* loadMusic(const char* path) override;
    int playMusic(Mix_Music* music, int loops) override;
    void haltMusic() override;
    void freeMusic(Mix_Music* music) override;
    int setMusicPosition(double seconds) override;
    int playingMusic() override;
    void execLauncher() override;
};

// The devices in use; SdlDevices unless a test installed others.
PlatformDevices& devices();
// Installs other devices (not owned); nullptr restores the real ones.
void setDevices(PlatformDevices* replacement);
