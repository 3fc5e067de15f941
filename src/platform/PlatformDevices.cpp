#include "PlatformDevices.h"

#include "Presentation.h"
#include "SceneEvents.h"

#include <cstring>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sched.h>
#include <unistd.h>

namespace {
// Never destroyed: a song freed by a static destructor still halts its
// channel through it, whatever the order of destruction.
SdlDevices& realDevices = *new SdlDevices;
PlatformDevices* current = &realDevices;
// Read by the mixer's thread while the main thread may change it.
std::atomic<int> feedChannelVolume{MIX_MAX_VOLUME};

// The mixer's music hook: mixes the next published frames of the feed into
// the output as SDL_mixer mixes a chunk's (SDL_MixAudio at the channel's
// volume times the chunk's), and leaves silence where none is published.
// Every buffer that takes frames is stamped with the ticks it was filled at.
void mixFeed(void* data, Uint8* stream, int length) { mixFeedInto(*static_cast<SampleFeed*>(data), stream, length); }

const char* const LauncherFolder = "/usr/gp2x";
const char* const LauncherPath = "/usr/gp2x/gp2xmenu";
}  // namespace

void mixFeedInto(SampleFeed& feed, Uint8* stream, int length) {
    if (length <= 0) return;
    const uint64_t frameBytes = 2u * static_cast<uint64_t>(feed.channels);
    feed.bufferFrames.store(static_cast<uint32_t>(static_cast<uint64_t>(length) / frameBytes),
                             std::memory_order_relaxed);
    if (feed.held.load(std::memory_order_acquire)) return;
    const uint32_t played = feed.played.load(std::memory_order_relaxed);
    const uint32_t available = feed.published.load(std::memory_order_acquire) - played;
    const auto frames = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(length) / frameBytes, available));
    if (frames == 0) return;
    const int volume = feedChannelVolume.load(std::memory_order_relaxed) * feed.volume.load() / MIX_MAX_VOLUME;
    // A ring's frames may wrap round its end: mixed in two parts then.
    const uint32_t at = feed.capacity ? played % feed.capacity : played;
    const uint32_t first = feed.capacity ? std::min(frames, feed.capacity - at) : frames;
    SDL_MixAudio(stream, reinterpret_cast<const Uint8*>(feed.samples + static_cast<size_t>(at) * feed.channels),
                 static_cast<Uint32>(first * frameBytes), volume);
    if (first < frames) {
        SDL_MixAudio(stream + first * frameBytes, reinterpret_cast<const Uint8*>(feed.samples),
                     static_cast<Uint32>((frames - first) * frameBytes), volume);
    }
    feed.played.store(played + frames, std::memory_order_release);
    feed.stamp(played + frames, SDL_GetTicks());
}

int AudioBufferFramesOpened = 0;

PlatformDevices& devices() { return *current; }

namespace {

// A file seen from offset on: what SDL_mixer reads as a whole file.
struct Window {
    FILE* file;  // owned
    long offset;
    long length;
};

Window* windowOf(SDL_RWops* ops) { return static_cast<Window*>(ops->hidden.unknown.data1); }

int seekWindow(SDL_RWops* ops, int offset, int whence) {
    Window* w = windowOf(ops);
    long at = offset;
    if (whence == SEEK_CUR) at += ftell(w->file) - w->offset;
    if (whence == SEEK_END) at += w->length;
    if (at < 0 || at > w->length || fseek(w->file, w->offset + at, SEEK_SET) != 0) return -1;
    return static_cast<int>(at);
}

int readWindow(SDL_RWops* ops, void* to, int size, int count) {
    if (size <= 0 || count <= 0) return 0;
    return static_cast<int>(fread(to, static_cast<size_t>(size), static_cast<size_t>(count), windowOf(ops)->file));
}

int writeWindow(SDL_RWops*, const void*, int, int) { return -1; }

int closeWindow(SDL_RWops* ops) {
    Window* w = windowOf(ops);
    fclose(w->file);
    delete w;
    SDL_FreeRW(ops);
    return 0;
}

// The window under each music loaded through one (SDL_mixer 1.2 leaves it open).
std::map<Mix_Music*, SDL_RWops*> windows;

}  // namespace

Mix_Music* loadMusicWindow(const char* path, long offset) {
    FILE* file = fopen(path, "rb");
    if (!file) return nullptr;
    long end = -1;
    if (fseek(file, 0, SEEK_END) == 0) end = ftell(file);
    if (offset < 0 || end < offset || fseek(file, offset, SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) {
        fclose(file);
        return nullptr;
    }
    ops->seek = seekWindow;
    ops->read = readWindow;
    ops->write = writeWindow;
    ops->close = closeWindow;
    ops->hidden.unknown.data1 = new Window{file, offset, end - offset};
    Mix_Music* music = Mix_LoadMUS_RW(ops);
    if (!music) {
        SDL_RWclose(ops);
        return nullptr;
    }
    windows[music] = ops;
    return music;
}

void freeMusicAndWindow(Mix_Music* music) {
    Mix_FreeMusic(music);
    const auto window = windows.find(music);
    if (window == windows.end()) return;
    SDL_RWclose(window->second);
    windows.erase(window);
}

void setFeedChannelVolume(int volume) { feedChannelVolume.store(volume); }

void setDevices(PlatformDevices* replacement) {
    current = replacement ? replacement : &realDevices;
}

uint32_t longestSleepOfOneTick(uint32_t tickMs) { return tickMs > 1 ? 2 * tickMs : tickMs; }

bool PlatformDevices::displaySize(int* width, int* height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0) return false;
    *width = info->current_w;
    *height = info->current_h;
    return true;
}

SDL_Rect** PlatformDevices::fullscreenModes() { return SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_SWSURFACE); }

int PlatformDevices::pollEvent(SDL_Event* event, uint32_t* at) { return nextSceneEvent(event, at); }

uint32_t SdlDevices::ticks() { return SDL_GetTicks(); }
void SdlDevices::delay(uint32_t ms) { SDL_Delay(ms); }

void SdlDevices::pause(uint32_t leftMs) {
    const uint32_t tick = kernelTickMs();
    if (leftMs >= longestSleepOfOneTick(tick)) {
        SDL_Delay(tick);
    } else {
        sched_yield();
    }
}

void SdlDevices::pumpEvents() {
    SDL_PumpEvents();
    const uint32_t now = SDL_GetTicks();
    pollConsoleButtons(now);
    takeSceneEvents(now);
}
int SdlDevices::playChunk(Mix_Chunk* chunk) { return Mix_PlayChannelTimed(-1, chunk, 0, -1); }
int SdlDevices::channelsPlaying() { return Mix_Playing(-1); }
void SdlDevices::haltChannels() { Mix_HaltChannel(-1); }
void SdlDevices::haltChunk(const Mix_Chunk* chunk) {
    // A closed mixer plays nothing, and may keep its channel count without
    // its channels (a song freed at the program's exit, after the mixer).
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    }
}

bool SdlDevices::querySpec(int* frequency, int* channels) {
    uint16_t format = 0;
    return Mix_QuerySpec(frequency, &format, channels) != 0;
}

double SdlDevices::outputLatencyMs() {
    int frequency = 0, channels = 0;
    if (!querySpec(&frequency, &channels) || frequency <= 0) return 0;
    // The buffers the device's callbacks ask for, once a feed has seen one.
    const uint32_t seen = feed ? feed->bufferFrames.load() : 0;
    const uint32_t frames = seen ? seen : static_cast<uint32_t>(std::max(AudioBufferFramesOpened, 0));
    return OutputBuffersQueued * frames * 1000.0 / frequency;
}

bool SdlDevices::soundIsHeard() {
    int frequency = 0, channels = 0;
    if (!querySpec(&frequency, &channels)) return false;
    char name[32];
    if (!SDL_AudioDriverName(name, sizeof name)) return false;
    return std::strcmp(name, "dummy") != 0 && std::strcmp(name, "disk") != 0;
}

int SdlDevices::playFeed(SampleFeed* next) {
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    if (!next || Mix_QuerySpec(&frequency, &format, &channels) == 0) return -1;
    feed = next;
    if (feed->bufferFrames.load() == 0) feed->bufferFrames.store(static_cast<uint32_t>(AudioBufferFramesOpened));
    Mix_HookMusic(mixFeed, feed);
    return 0;
}

void SdlDevices::stopFeed() {
    // Once the hook is gone the mixer's thread holds no pointer into the feed.
    if (feed) Mix_HookMusic(nullptr, nullptr);
    feed = nullptr;
}

bool SdlDevices::feedPlaying() {
    if (!feed) return false;
    // Read in this order: a feed seen complete has published all it will.
    const bool complete = feed->complete.load(std::memory_order_acquire);
    return !complete || feed->played.load(std::memory_order_acquire) < feed->published.load();
}

void SdlDevices::lockFeed() { SDL_LockAudio(); }
void SdlDevices::unlockFeed() { SDL_UnlockAudio(); }

Mix_Music* SdlDevices::loadMusic(const char* path) { return Mix_LoadMUS(path); }
int SdlDevices::playMusic(Mix_Music* music, int loops) { return Mix_PlayMusic(music, loops); }
void SdlDevices::haltMusic() { Mix_HaltMusic(); }
Mix_Music* SdlDevices::loadMusicFrom(const char* path, long offset) { return loadMusicWindow(path, offset); }
void SdlDevices::freeMusic(Mix_Music* music) { freeMusicAndWindow(music); }
int SdlDevices::setMusicPosition(double seconds) { return Mix_SetMusicPosition(seconds); }
int SdlDevices::playingMusic() { return Mix_PlayingMusic(); }

void SdlDevices::execLauncher() {
    // The exec drops whatever standard output still holds.
    fflush(stdout);
    if (chdir(LauncherFolder) != 0) {
        // The exec below fails as well on a machine without the console's
        // folder; nothing else to do about it.
    }
    execl(LauncherPath, LauncherPath, static_cast<char*>(nullptr));
}
