// The seam between the game and the machine: clock, delays, event queue,
// mixer channels, music stream, the launcher exec and the display's modes. Production uses
// SdlDevices; tests install a simulated set so that every frame is
// deterministic.
#pragma once

#include "SampleFeed.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdint>

class PlatformDevices {
public:
    virtual ~PlatformDevices() = default;

    // Milliseconds since start-up (SDL_GetTicks).
    virtual uint32_t ticks() = 0;
    // Sleeps (or, simulated, advances the clock) by ms milliseconds; the
    // kernel may take longer (a whole tick or two).
    virtual void delay(uint32_t ms) = 0;
    // One turn of a wait that must end within leftMs: sleeps one kernel
    // tick where even its longest sleep (longestSleepOfOneTick) ends in
    // time, else gives the processor up once (sched_yield) and returns.
    virtual void pause(uint32_t leftMs) = 0;

    // Takes every input waiting into the scenes' queue, each dated by the
    // clock now: the one place where input is read, as often as the frame
    // loop turns.
    virtual void pumpEvents() = 0;
    // The oldest input taken: 1 and fills event (and at, when given, with
    // the ticks at which it was taken), else 0.
    int pollEvent(SDL_Event* event, uint32_t* at = nullptr);

    // Plays the chunk once on the first free channel; the channel or -1.
    virtual int playChunk(Mix_Chunk* chunk) = 0;
    // Number of channels playing (Mix_Playing(-1)).
    virtual int channelsPlaying() = 0;
    virtual void haltChannels() = 0;
    // Halts every channel that plays chunk, before its samples are given back.
    virtual void haltChunk(const Mix_Chunk* chunk) = 0;
    // Output frequency and channel count of the open mixer; false when closed.
    virtual bool querySpec(int* frequency, int* channels) = 0;
    // How long after the mixer takes a frame it is heard, as the device's
    // buffers make it (OutputBuffersQueued of them); 0 with the mixer closed.
    virtual double outputLatencyMs() = 0;
    // False while the mixer plays to no one (the silent stand-in the
    // desktop opens without a sound device, or a closed mixer).
    virtual bool soundIsHeard() = 0;

    // Plays the feed (not owned; it outlives the call to stopFeed) as the
    // song, frame by frame as it is published, at the channels' volume
    // times its own; 0 on success, -1 when the mixer is closed.
    virtual int playFeed(SampleFeed* feed) = 0;
    virtual void stopFeed() = 0;
    // Whether the feed still plays: not complete, or frames left to play.
    virtual bool feedPlaying() = 0;
    // Between these the mixer reads no feed: the decoder moves its block.
    virtual void lockFeed() = 0;
    virtual void unlockFeed() = 0;
    // The decoder has just made frames of music at rate: nothing on the
    // machine itself (the time was spent), the simulated machine's clock
    // moves on by what decoding them would cost.
    virtual void noteDecoded(uint32_t frames, int rate) {
        (void)frames;
        (void)rate;
    }

    virtual Mix_Music* loadMusic(const char* path) = 0;
    // The music of the file's bytes from offset on, as if they were a file
    // of their own (an MP3 cut at a frame's start); freed by freeMusic.
    virtual Mix_Music* loadMusicFrom(const char* path, long offset) = 0;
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

    // The display's size as SDL tells it before the first video mode is
    // set (SDL_GetVideoInfo's current_w and current_h); false when unknown.
    virtual bool displaySize(int* width, int* height);
    // The fullscreen modes of software surfaces, as SDL_ListModes gives
    // them: a list ending in nullptr, nullptr for none, -1 for any size.
    virtual SDL_Rect** fullscreenModes();
};

// The real machine, through SDL and SDL_mixer.
class SdlDevices : public PlatformDevices {
public:
    uint32_t ticks() override;
    void delay(uint32_t ms) override;
    void pause(uint32_t leftMs) override;
    void pumpEvents() override;
    int playChunk(Mix_Chunk* chunk) override;
    int channelsPlaying() override;
    void haltChannels() override;
    void haltChunk(const Mix_Chunk* chunk) override;
    bool querySpec(int* frequency, int* channels) override;
    double outputLatencyMs() override;
    bool soundIsHeard() override;
    int playFeed(SampleFeed* feed) override;
    void stopFeed() override;
    bool feedPlaying() override;
    void lockFeed() override;
    void unlockFeed() override;
    Mix_Music* loadMusic(const char* path) override;
    Mix_Music* loadMusicFrom(const char* path, long offset) override;
    int playMusic(Mix_Music* music, int loops) override;
    void haltMusic() override;
    void freeMusic(Mix_Music* music) override;
    int setMusicPosition(double seconds) override;
    int playingMusic() override;
    void execLauncher() override;

private:
    SampleFeed* feed = nullptr;  // not owned: the feed being played
};

// Frames of each buffer the mixer was opened with (the device may take
// others: a feed learns them from the mixer's callbacks); set by the bring-up.
extern int AudioBufferFramesOpened;
// How many buffers the sound passes through between the mixer's callback
// and the speaker: the one being filled and the one the device plays.
constexpr uint32_t OutputBuffersQueued = 2;

// From handing a sound to the mixer to hearing it, given outputLatencyMs:
// its first buffer is filled at once or up to a buffer later, and heard a
// buffer after that; one and a half buffers on average.
inline double handOverLatencyMs(double outputLatencyMs) { return outputLatencyMs * 3 / (2 * OutputBuffersQueued); }

// What the mixer's music hook does with a feed on the real machine: mixes
// its next published frames (round a ring's end) into the length bytes of
// stream, takes them, and stamps the feed with the ticks.
void mixFeedInto(SampleFeed& feed, Uint8* stream, int length);

// How long a sleep of one kernel tick of tickMs can take: a kernel that
// counts in ticks (tickMs above 1) wakes on the tick after the next at
// worst; a desktop's high-resolution timers within the millisecond.
uint32_t longestSleepOfOneTick(uint32_t tickMs);
// The devices in use; SdlDevices unless a test installed others.
PlatformDevices& devices();
// The channels' volume (0 to 128) that a feed is played at; the platform
// keeps it with Mix_Volume.
void setFeedChannelVolume(int volume);
// What loadMusicFrom and freeMusic do on any devices: the music read
// through a window onto the file that starts at offset, and the window
// closed after the music.
Mix_Music* loadMusicWindow(const char* path, long offset);
void freeMusicAndWindow(Mix_Music* music);
// Installs other devices (not owned); nullptr restores the real ones.
void setDevices(PlatformDevices* replacement);
