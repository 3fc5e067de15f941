// The desktop build's window: the scenes draw into an off-screen 320x240
// screen, and every frame the window shows it scaled (and turned while the
// player would hold the console turned).
#pragma once

#include "platform/Presentation.h"

#include <SDL/SDL.h>

constexpr int DefaultScale = 2;
constexpr int LargestScale = 6;

struct WindowSettings {
    int scale = DefaultScale;  // window pixels per screen pixel, 1 to LargestScale
    bool fullscreen = false;   // the display's own size, the picture as large as fits
    bool turnGameView = true;  // false keeps every picture upright
};

// True when modes (as SDL_ListModes returns them) offers width x height.
bool offersMode(SDL_Rect** modes, int width, int height);

class DesktopWindow {
public:
    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Makes the off-screen screen and opens the window for an upright
    // picture. The screen (owned here), or none when no window opens.
    SDL_Surface* open();
    // Frees the screen; SDL_Quit closes the window.
    void close();
    // Puts the screen into the window; turned when holding asks for it and
    // the settings allow it. Full screen is a mode of the display's own
    // size, which shows either picture at the largest whole scale that
    // fits, centred on black.
    void present(Holding holding);

    WindowSettings settings;
    SDL_Surface* window() const { return surface; }
    bool isFullscreen() const { return fullscreen; }
    bool isTurned() const { return turned; }

private:
    // Sets the video mode for an upright or turned picture; false when none opens.
    bool setMode(bool turn);
    bool setWindowed(int width, int height);
    // The mode of the display's current size, when it has one and both
    // pictures fit; else says why not (a window opens instead).
    void openFullscreen();
    void placePicture();

    SDL_Surface* screen = nullptr;   // owned: what the scenes draw into
    SDL_Surface* surface = nullptr;  // SDL's video surface, owned by SDL
    int depth = 16;  // bits per pixel of the window: the display's
    bool fullscreen = false;
    bool turned = false;
    int pictureScale = DefaultScale;
    int pictureX = 0, pictureY = 0;  // the picture's top-left in the window
};

// The window of the desktop build.
DesktopWindow& desktopWindow();
