// The console's own presentation: SDL draws into a surface of its own (its
// dummy video driver) and every frame is copied into the console's frame
// buffer, so no virtual terminal, keyboard or mouse is needed whatever tty
// started the program; the console's buttons are read from its GPIO device.
// The mixer is opened once whatever comes of it, every event goes to the
// scenes, and there are no command-line options.
#include "FrameBuffer.h"
#include "Platform.h"
#include "Presentation.h"
#include "SceneEvents.h"

#include <cstdlib>
#include <string>

namespace {

const char* const FrameBufferPath = "/dev/fb0";
const char* const ButtonDevicePath = "/dev/GPIO";
// Tests name stand-ins for the two devices here; empty means none.
const char* const FrameBufferVariable = "STEPLANE_FRAMEBUFFER";
const char* const ButtonDeviceVariable = "STEPLANE_GPIO_DEVICE";

FrameBuffer frameBuffer;

const char* devicePath(const char* variable, const char* standard) {
    const char* named = std::getenv(variable);
    return named ? named : standard;
}

}  // namespace

void openMachine() {
    // SDL's frame-buffer console would want a virtual terminal's keyboard
    // and a mouse; the picture is put on the screen here instead. A driver
    // the environment names is left to its asker.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Without the device (a desktop-like run) the buttons are SDL's joysticks.
    const char* buttons = devicePath(ButtonDeviceVariable, ButtonDevicePath);
    if (*buttons && openConsoleButtons(buttons)) logf("Console buttons: %s\n", buttons);
}

void closeMachine() { closeConsoleButtons(); }

void presentScreen(Holding) { frameBuffer.show(Screen); }

SDL_Surface* openScreen() {
    SDL_Surface* surface = SDL_SetVideoMode(DisplayWidth, DisplayHeight, DisplayDepth, SDL_SWSURFACE);
    const char* path = devicePath(FrameBufferVariable, FrameBufferPath);
    if (!surface || !*path) return surface;
    std::string problem;
    switch (frameBuffer.open(path, problem)) {
    case FrameBuffer::Opened::Yes: break;
    case FrameBuffer::Opened::Missing:
        logf("No frame buffer at %s (%s): the screen is drawn for no one\n", path, problem.c_str());
        break;
    case FrameBuffer::Opened::Unfit:
        logf("The frame buffer at %s cannot show the screen: %s\n", path, problem.c_str());
        return nullptr;
    }
    return surface;
}

void closeScreen() { frameBuffer.close(); }

void openAudio() {
    // Without a sound device the game still starts; sound calls then fail
    // on their own.
    AudioBufferFramesOpened = AudioBufferFrames;
    Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames);
}

bool presentationTakesEvent(const SDL_Event&) { return false; }

// The console's Linux 2.4 counts time at HZ=100.
uint32_t kernelTickMs() { return 10; }
