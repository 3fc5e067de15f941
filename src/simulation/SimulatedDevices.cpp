/*
 * Plays the part of the platform's devices on a simulated clock. Waits and the charged cost of
 * decoding both go through advance, which moves the clock and lets the simulated mixer consume the
 * feed: by elapsed time when bufferFrames is 0, else in buffers at the pace of a sound card that
 * may drift. Scheduled input is keyed by the same clock and enters SDL's queue in pumpEvents.
 * Music calls still reach SDL_mixer, but their position is reckoned from the simulated clock.
 */
#include "SimulatedDevices.h"

#include "platform/SceneEvents.h"
#include "framework/Scene.h"

#include <algorithm>

SimulatedDevices::SimulatedDevices() {
    // Emptied here and again in the destructor, so events left by one simulation do not reach the
    // next.
    drainEvents();
    setDevices(this);
}

SimulatedDevices::~SimulatedDevices() {
    setDevices(nullptr);
    drainEvents();
}

void SimulatedDevices::delay(uint32_t ms) {
    if (kernelTickMs <= 1) {
        waitFor(ms);
        return;
    }
    // Rounded up to ticks, plus one because the current tick is already partly gone; the sleep is
    // thus never shorter than asked. With 10 ms ticks, 15 ms asked at 23 makes 2 ticks and wakes
    // at (2 + 2 + 1) * 10 = 50, 27 ms later.
    const uint32_t asked = (ms + kernelTickMs - 1) / kernelTickMs;
    const uint32_t wake = (now / kernelTickMs + asked + 1) * kernelTickMs;
    waitFor(wake - now);
}

void SimulatedDevices::pause(uint32_t leftMs) {
    // Sleeps only when the time left covers the longest a one-tick sleep can take; otherwise a
    // short yield keeps the caller from overshooting.
    if (leftMs >= longestSleepOfOneTick(std::max<uint32_t>(kernelTickMs, 1))) {
        ++sleeps;
        delay(kernelTickMs);
    } else {
        ++yields;
        waitFor(YieldMs);
    }
}

void SimulatedDevices::advance(uint32_t ms) {
    now += ms;
    if (!feed) return;
    if (bufferFrames > 0) {
        takeFeed();
        return;
    }
    // Held time is added up and taken off the elapsed time, so the music resumes where it stopped:
    // 300 ms after the start with 100 held, 200 ms are due, 8820 frames at 44100 Hz.
    if (feed->held.load()) feedHeldMs += ms;
    if (!feed->held.load()) {
        const uint64_t due = static_cast<uint64_t>(now - feedStart - feedHeldMs) * outputFrequency / 1000;
        const uint64_t published = feed->published.load();
        if (due > published && !feed->complete.load()) ++feedUnderruns;
        const auto played = static_cast<uint32_t>(std::min(due, published));
        if (played != feed->played.load()) feed->stamp(played, now);
        takeFrames(played);
    }
}

// Moves the feed on to the frame count played, first copying the frames passed over when
// takenSamples is set. The old feed->played is where the copy starts, so it is stored last. A
// capacity of 0 means one flat block; in a ring of 1000, frame 1003 is read from slot 3.
void SimulatedDevices::takeFrames(uint32_t played) {
    if (takenSamples) {
        const auto channelCount = static_cast<uint32_t>(feed->channels);
        for (uint32_t frame = feed->played.load(); frame < played; ++frame) {
            const uint32_t at = feed->capacity ? frame % feed->capacity : frame;
            takenSamples->insert(takenSamples->end(), feed->samples + at * channelCount,
                                 feed->samples + (at + 1) * channelCount);
        }
    }
    feed->played.store(played);
}

// Runs every mixer callback that has come due, so one long advance may run several. Due times are
// computed from the callback count, not summed, so rounding does not build up. With 1024 frames at
// 44100 Hz a period is 23.2 ms, and 50 ms after the start three have run: at 0, 23.2 and 46.4.
void SimulatedDevices::takeFeed() {
    const double periodMs = bufferFrames * 1000.0 / (outputFrequency * (1 + skewPpm * 1e-6));
    for (;;) {
        const double due = feedStart + static_cast<double>(feedCallbacks) * periodMs;
        if (due > now) return;
        // Counted before the held and empty cases, which also use up their turn; otherwise the
        // loop would never get past them.
        ++feedCallbacks;
        if (feed->held.load()) {
            ++feedHeldCallbacks;
            continue;
        }
        const uint32_t played = feed->played.load();
        const uint32_t frames = std::min(bufferFrames, feed->published.load() - played);
        if (frames < bufferFrames && !feed->complete.load()) ++feedUnderruns;
        if (frames == 0) continue;
        takeFrames(played + frames);
        // Stamped with the callback's own time rather than now, which may be several buffers later
        // after a long advance.
        feed->stamp(played + frames, static_cast<uint32_t>(due));
    }
}

bool SimulatedDevices::displaySize(int* width, int* height) {
    if (displayWidth <= 0 || displayHeight <= 0) return PlatformDevices::displaySize(width, height);
    *width = displayWidth;
    *height = displayHeight;
    return true;
}

// Null stands for no mode at all, as in SDL. The list ends with a null pointer and points into
// modes, so it holds only until modes changes or the next call.
SDL_Rect** SimulatedDevices::fullscreenModes() {
    if (!modesGiven) return PlatformDevices::fullscreenModes();
    if (modes.empty()) return nullptr;
    modeList.clear();
    for (SDL_Rect& mode : modes) modeList.push_back(&mode);
    modeList.push_back(nullptr);
    return modeList.data();
}

// The song's position as heard, the yardstick for a clock under test. In buffered mode one buffer
// is taken off for the delay and one more for each held callback: 500 ms after the start with one
// held, 1024 frames at 44100 Hz and no skew, it is 500 - 2 * 23.2 = 453.6.
double SimulatedDevices::heardMsAt(double at) const {
    if (bufferFrames == 0) return at - feedStart - feedHeldMs;
    return (at - feedStart) * (1 + skewPpm * 1e-6) -
           static_cast<double>(1 + feedHeldCallbacks) * bufferFrames * 1000.0 / outputFrequency;
}

double SimulatedDevices::outputLatencyMs() {
    return audioOpen ? OutputBuffersQueued * bufferFrames * 1000.0 / outputFrequency : 0;
}

// Charges decoding to the clock, decodeMsPerMs for each ms of sound. The clock counts whole ms, so
// the fraction is carried over: a cost of 2.3 ms charges 2 and keeps 0.3. It calls advance, not
// waitFor, so no watcher runs in the middle of a decode.
void SimulatedDevices::noteDecoded(uint32_t frames, int rate) {
    if (decodeMsPerMs <= 0 || rate <= 0) return;
    decodeOwedMs += frames * 1000.0 / rate * decodeMsPerMs;
    const auto whole = static_cast<uint32_t>(decodeOwedMs);
    decodeOwedMs -= whole;
    decodeChargedMs += whole;
    advance(whole);
}

void SimulatedDevices::waitFor(uint32_t ms) {
    advance(ms);
    // A watcher that returns true is done and removed; the next one slides into its place, so the
    // index stays.
    for (size_t i = 0; i < watchers.size();) {
        if (watchers[i]()) {
            watchers.erase(watchers.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (now > deadline && CurrentScene) CurrentScene->running = false;
}

void SimulatedDevices::pumpEvents() {
    // Earliest first, and before takeSceneEvents, so that input due by now is already queued when
    // it runs.
    while (!schedule.empty() && schedule.begin()->first <= now) {
        SDL_Event event = schedule.begin()->second;
        SDL_PushEvent(&event);
        schedule.erase(schedule.begin());
    }
    takeSceneEvents(now);
}

int SimulatedDevices::playChunk(Mix_Chunk* chunk) {
    if (!chunk || !audioOpen) return -1;
    // Two bytes a sample: stereo at 44100 Hz is 176400 bytes a second, so a chunk of 88200 lasts
    // 500 ms.
    const uint64_t bytesPerSecond = static_cast<uint64_t>(outputFrequency) * outputChannels * 2;
    channels.push_back({chunk, now, static_cast<uint32_t>(chunk->alen * 1000ull / bytesPerSecond)});
    ++chunksPlayed;
    return static_cast<int>(channels.size()) - 1;
}

int SimulatedDevices::playFeed(SampleFeed* next) {
    if (!next || !audioOpen) return -1;
    feed = next;
    // The held time and callback counts are relative to this start, so a new feed must begin them
    // at zero.
    feedStart = now;
    feedHeldMs = 0;
    feedCallbacks = 0;
    feedHeldCallbacks = 0;
    feed->bufferFrames.store(bufferFrames);
    ++feedsPlayed;
    return 0;
}

void SimulatedDevices::stopFeed() { feed = nullptr; }

bool SimulatedDevices::feedPlaying() {
    if (!feed) return false;
    // An incomplete feed counts as playing even when it has run dry, since more may be published.
    if (!feed->complete.load()) return true;
    if (bufferFrames > 0) return feed->played.load() < feed->published.load();
    // Ends when a chunk of the same frames would, to the millisecond.
    const uint64_t lengthMs = uint64_t{feed->published.load()} * 1000 / static_cast<uint64_t>(outputFrequency);
    return now < feedStart + feedHeldMs + lengthMs;
}

int SimulatedDevices::channelsPlaying() {
    int playing = 0;
    for (const Channel& channel : channels) {
        if (now < channel.start + channel.length) ++playing;
    }
    return playing;
}

void SimulatedDevices::haltChannels() { channels.clear(); }
void SimulatedDevices::haltChunk(const Mix_Chunk* chunk) {
    channels.erase(std::remove_if(channels.begin(), channels.end(),
                                  [&](const Channel& channel) { return channel.chunk == chunk; }),
                   channels.end());
}

bool SimulatedDevices::querySpec(int* frequency, int* channelCount) {
    if (!audioOpen) return false;
    *frequency = outputFrequency;
    *channelCount = outputChannels;
    return true;
}

Mix_Music* SimulatedDevices::loadMusic(const char* path) {
    musicLoaded.push_back(path);
    // A 0 is kept here too, so both lists stay in step, one entry a load.
    musicOffsets.push_back(0);
    return Mix_LoadMUS(path);
}

Mix_Music* SimulatedDevices::loadMusicFrom(const char* path, long offset) {
    musicLoaded.push_back(path);
    musicOffsets.push_back(offset);
    return loadMusicWindow(path, offset);
}

int SimulatedDevices::playMusic(Mix_Music* music, int loops) {
    musicLoops.push_back(loops);
    const int result = Mix_PlayMusic(music, loops);
    musicStarted = result == 0;
    musicPositionMs = 0;
    musicPositionAt = now;
    return result;
}

void SimulatedDevices::haltMusic() {
    ++musicHalts;
    musicStarted = false;
    Mix_HaltMusic();
}

void SimulatedDevices::freeMusic(Mix_Music* music) { freeMusicAndWindow(music); }

int SimulatedDevices::setMusicPosition(double seconds) {
    musicPositions.push_back(seconds);
    const int result = Mix_SetMusicPosition(seconds);
    // A refused seek leaves the reckoned position as it was.
    if (result == 0) {
        musicPositionMs = seconds * 1000;
        musicPositionAt = now;
    }
    return result;
}

int SimulatedDevices::playingMusic() {
    if (!musicStarted) return 0;
    // A negative length means music that plays until halted.
    return musicLengthMs < 0 || musicPositionMs + (now - musicPositionAt) < musicLengthMs ? 1 : 0;
}

void SimulatedDevices::at(uint32_t time, const SDL_Event& event) { schedule.insert({time, event}); }

void SimulatedDevices::keyAt(uint32_t time, bool down, int key) { at(time, keyEvent(down, key)); }

void SimulatedDevices::buttonAt(uint32_t time, bool down, uint8_t button, uint8_t joystick) {
    at(time, buttonEvent(down, button, joystick));
}

SDL_Event keyEvent(bool down, int key) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // ShiftedKey is a flag on top of the key code; it is stripped here and becomes the left shift
    // modifier.
    event.key.keysym.sym = static_cast<SDLKey>(key & ~ShiftedKey);
    if (key & ShiftedKey) event.key.keysym.mod = KMOD_LSHIFT;
    return event;
}

SDL_Event buttonEvent(bool down, uint8_t button, uint8_t joystick) {
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = joystick;
    event.jbutton.button = button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event axisEvent(uint8_t joystick, uint8_t axis, int16_t value) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = event.type;
    event.jaxis.which = joystick;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

SDL_Event hatEvent(uint8_t joystick, uint8_t hat, uint8_t value) {
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = event.type;
    event.jhat.which = joystick;
    event.jhat.hat = hat;
    event.jhat.value = value;
    return event;
}

void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    // Scene events are kept apart from SDL's queue, so polling alone would leave them.
    clearSceneEvents();
}
