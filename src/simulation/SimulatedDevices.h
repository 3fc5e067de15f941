// Simulated machine for tests and benchmarks: a clock that delays advance
// (to the millisecond, as a desktop's kernel sleeps, or in whole ticks of a
// 10 ms kernel such as the console's), input events pushed into SDL's
// queue at scheduled times and taken when the program pumps, and a mixer
// that reports a chunk (or a finished feed) as playing for exactly its
// length. A feed is taken frame by frame with the clock and heard at once,
// or, with bufferFrames set, by a sound card of its own clock (skewPpm off
// the ticks') in whole buffers, heard OutputBuffersQueued buffers later.
// Decoding may be charged for: the clock moves on by what it would take.
#pragma once

#include "platform/PlatformDevices.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SimulatedDevices : public PlatformDevices {
public:
    SimulatedDevices();   // installs itself
    ~SimulatedDevices() override;  // restores the real devices

    uint32_t ticks() override { return now; }
    void delay(uint32_t ms) override;
    void pause(uint32_t leftMs) override;
    void pumpEvents() override;
    int playChunk(Mix_Chunk* chunk) override;
    int channelsPlaying() override;
    void haltChannels() override;
    void haltChunk(const Mix_Chunk* chunk) override;
    bool querySpec(int* frequency, int* channels) override;
    bool soundIsHeard() override { return audioOpen && heard; }
    double outputLatencyMs() override;
    int playFeed(SampleFeed* feed) override;
    void stopFeed() override;
    bool feedPlaying() override;
    void lockFeed() override { ++feedLocks; }
    void unlockFeed() override {}
    void noteDecoded(uint32_t frames, int rate) override;
    Mix_Music* loadMusic(const char* path) override;
    Mix_Music* loadMusicFrom(const char* path, long offset) override;
    int playMusic(Mix_Music* music, int loops) override;
    void haltMusic() override;
    void freeMusic(Mix_Music* music) override;
    int setMusicPosition(double seconds) override;
    int playingMusic() override;
    void execLauncher() override { ++launcherExecs; }
    bool displaySize(int* width, int* height) override;
    SDL_Rect** fullscreenModes() override;

    // Input scheduled at simulated milliseconds.
    void at(uint32_t time, const SDL_Event& event);
    void keyAt(uint32_t time, bool down, int key);
    void buttonAt(uint32_t time, bool down, uint8_t button, uint8_t joystick = 0);

    // Polled at every delay; a watcher returning true is done and dropped.
    std::vector<std::function<bool()>> watchers;

    uint32_t now = 1000;
    // The kernel's tick in ms. 1: a sleep takes exactly what it asked for.
    // Above 1, as Linux 2.4 with HZ=100 (10) sleeps: rounded up to whole
    // ticks and one tick more, counted from the tick now is in.
    uint32_t kernelTickMs = 1;
    // A turn of a wait that yields the processor takes the clock's smallest step.
    static constexpr uint32_t YieldMs = 1;
    int sleeps = 0;  // turns of a wait that slept
    int yields = 0;  // turns of a wait that yielded
    // Past this time the current scene is stopped, so no test can hang.
    uint32_t deadline = 60u * 60u * 1000u;
    std::multimap<uint32_t, SDL_Event> schedule;

    struct Channel {
        Mix_Chunk* chunk;
        uint32_t start;
        uint32_t length;  // milliseconds
    };
    std::vector<Channel> channels;
    int chunksPlayed = 0;
    bool audioOpen = true;
    bool heard = true;  // false: the mixer plays, as the desktop's silent stand-in does, to no one
    int outputFrequency = 22050;
    int outputChannels = 1;

    // The feed played like a chunk: frames taken at the output rate from
    // feedStart on, none while held; a frame wanted before it was published
    // counts as an underrun (the real mixer would play silence there).
    SampleFeed* feed = nullptr;  // not owned
    uint32_t feedStart = 0;
    uint32_t feedHeldMs = 0;
    // The sound card: 0 takes the feed continuously; above 0, the frames of
    // each of its callbacks, which come every bufferFrames of its own clock,
    // skewPpm fast (below 0: slow) against the ticks. Each callback stamps
    // the feed with the tick it came at, as the real mixer does.
    uint32_t bufferFrames = 0;
    double skewPpm = 0;
    uint64_t feedCallbacks = 0;
    uint64_t feedHeldCallbacks = 0;  // of them, those that played silence for a hold
    // Simulated ms the clock moves on per ms of music decoded (0: free).
    double decodeMsPerMs = 0;
    uint32_t decodeChargedMs = 0;  // all the decoding charged so far
    // The song ms the listener hears at tick at, as the sound card has
    // played the feed so far (the holds until now put off what follows):
    // what a press on the beat is judged against.
    double heardMsAt(double at) const;
    int feedUnderruns = 0;
    int feedsPlayed = 0;
    // When set, every sample the mixer takes from a feed is appended to it,
    // as the sound card would play it.
    std::vector<int16_t>* takenSamples = nullptr;
    int feedLocks = 0;

    std::vector<std::string> musicLoaded;  // every path loadMusic or loadMusicFrom was given
    std::vector<long> musicOffsets;        // the offset of each of them (0 for loadMusic)
    std::vector<int> musicLoops;
    std::vector<double> musicPositions;
    int musicHalts = 0;
    // Length of every music stream in milliseconds; below 0 a stream never ends.
    double musicLengthMs = -1;
    bool musicStarted = false;  // played and not halted since
    double musicPositionMs = 0;  // where the stream was at musicPositionAt
    uint32_t musicPositionAt = 0;
    int launcherExecs = 0;

    // The display: its size before any mode is set (0 by 0: as SDL's driver
    // tells it), and, with modesGiven, its only fullscreen modes (none
    // when empty); else those SDL's driver offers.
    int displayWidth = 0, displayHeight = 0;
    bool modesGiven = false;
    std::vector<SDL_Rect> modes;

private:
    // The clock moves on by ms; the mixer takes what it plays meanwhile.
    void advance(uint32_t ms);
    // A wait of ms: the clock moves on, then the watchers look.
    void waitFor(uint32_t ms);
    void takeFeed();
    // Moves the feed's played count on to played, keeping the samples taken.
    void takeFrames(uint32_t played);
    double decodeOwedMs = 0;
    std::vector<SDL_Rect*> modeList;  // modes as SDL lists them
};

// A key's event; a key with ShiftedKey added is pressed with Shift.
SDL_Event keyEvent(bool down, int key);
SDL_Event buttonEvent(bool down, uint8_t button, uint8_t joystick = 0);
SDL_Event axisEvent(uint8_t joystick, uint8_t axis, int16_t value);
SDL_Event hatEvent(uint8_t joystick, uint8_t hat, uint8_t value);

// Empties SDL's event queue.
void drainEvents();
