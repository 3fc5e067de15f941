// The desktop build's presentation: a scaled window (DesktopWindow), the
// quit event leaving the program, silent audio when there is no sound
// device. The window's command-line options are read by the program's top
// into desktopWindow().settings.
#include "DesktopWindow.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/SceneEvents.h"

#include <SDL/SDL_mixer.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

DesktopWindow theWindow;

const char* const SilentDriver = "dummy";
// SDL's dummy driver waits whole milliseconds per buffer; a buffer of
// exactly 20 ms keeps the silent song in time with the clock (a 128-frame
// buffer, 5.8 ms, is waited as 5 ms and would end songs early).
constexpr int SilentBufferFrames = AudioFrequency / 50;

bool openMixer(int bufferFrames) {
    AudioBufferFramesOpened = bufferFrames;
    return Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, bufferFrames) == 0;
}

bool onSilentDriver() {
    char name[32];
    return SDL_AudioDriverName(name, sizeof name) && std::strcmp(name, SilentDriver) == 0;
}

// Brings the audio subsystem up again on the dummy driver, leaving the
// environment as it was.
void restartAudioSilent() {
    const char* asked = getenv("SDL_AUDIODRIVER");
    const std::string previous = asked ? asked : "";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", SilentDriver, 1);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (asked) {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace

DesktopWindow& desktopWindow() { return theWindow; }

void openMachine() {}
void closeMachine() {}

void presentScreen(Holding holding) { theWindow.present(holding); }

SDL_Surface* openScreen() { return theWindow.open(); }

void closeScreen() { theWindow.close(); }

void openAudio() {
    if (openMixer(AudioBufferFrames)) {
        if (!onSilentDriver()) return;
        // Asked for by the user: the same as the fallback below.
        Mix_CloseAudio();
    } else {
        logf("No sound device (%s): the songs play silently\n", Mix_GetError());
        restartAudioSilent();
    }
    if (!openMixer(SilentBufferFrames)) logf("Cant open silent audio either: %s\n", Mix_GetError());
}

bool presentationTakesEvent(const SDL_Event& event) {
    if (event.type != SDL_QUIT) return false;
    requestLeave();
    return true;
}

// A desktop kernel sleeps to the millisecond (high-resolution timers).
uint32_t kernelTickMs() { return 1; }
