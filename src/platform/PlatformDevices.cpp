#include "PlatformDevices.h"

#include "SceneEvents.h"

#include <cstdio>
#include <unistd.h>

namespace {
SdlDevices realDevices;
PlatformDevices* current = &realDevices;

const char* const LauncherFolder = "/usr/gp2x";
const char* const LauncherPath = "/usr/gp2x/gp2xmenu";
}  // namespace

PlatformDevices& devices() { return *current; }

void setDevices(PlatformDevices* replacement) {
    current = replacement ? replacement : &realDevices;
}

uint32_t SdlDevices::ticks() { return SDL_GetTicks(); }
void SdlDevices::delay(uint32_t ms) { SDL_Delay(ms); }
void SdlDevices::pumpEvents() { SDL_PumpEvents(); }
int SdlDevices::pollEvent(SDL_Event* event) { return pollSceneEvent(event); }
int SdlDevices::playChunk(Mix_Chunk* chunk) { return Mix_PlayChannelTimed(-1, chunk, 0, -1); }
int SdlDevices::channelsPlaying() { return Mix_Playing(-1); }
void SdlDevices::haltChannels() { Mix_HaltChannel(-1); }

bool SdlDevices::querySpec(int* frequency, int* channels) {
    uint16_t format = 0;
    return Mix_QuerySpec(frequency, &format, channels) != 0;
}

Mix_Music* SdlDevices::loadMusic(const char* path) { return Mix_LoadMUS(path); }
int SdlDevices::playMusic(Mix_Music* music, int loops) { return Mix_PlayMusic(music, loops); }
void SdlDevices::haltMusic() { Mix_HaltMusic(); }
void SdlDevices::freeMusic(Mix_Music* music) { Mix_FreeMusic(music); }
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
