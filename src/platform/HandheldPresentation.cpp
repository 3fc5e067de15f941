// The console's own presentation: the video surface is the screen and is
// flipped as drawn, the mixer is opened once whatever comes of it, every
// event goes to the scenes, and there are no command-line options.
#include "Platform.h"
#include "Presentation.h"

void presentScreen(Holding) { SDL_Flip(Screen); }

SDL_Surface* openScreen() { return SDL_SetVideoMode(DisplayWidth, DisplayHeight, DisplayDepth, 0); }

void closeScreen() {}

void openAudio() {
    // Without a sound device the game still starts; sound calls then fail
    // on their own.
    Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames);
}

bool presentationTakesEvent(const SDL_Event&) { return false; }

// The console's Linux 2.4 counts time at HZ=100.
uint32_t kernelTickMs() { return 10; }
