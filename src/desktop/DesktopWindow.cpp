#include "DesktopWindow.h"

#include "platform/Platform.h"
#include "ScreenScaler.h"

#include <algorithm>

namespace {
const char* const WindowTitle = "steplane";
// Software surfaces only: the picture is written by the CPU every frame.
constexpr Uint32 WindowFlags = SDL_SWSURFACE;
// The screen the scenes draw into is the console's: 16-bit, 5-6-5.
constexpr Uint32 ScreenMasks[3] = {0xf800, 0x07e0, 0x001f};

// The window's depth: the display's own, so that SDL's flip is a copy and
// no conversion. A display of 16 bits or less gets the screen's depth.
int displayDepth() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->vfmt && info->vfmt->BitsPerPixel > 8 && info->vfmt->BitsPerPixel <= 16 ? DisplayDepth : 32;
}
}  // namespace

bool offersMode(SDL_Rect** modes, int width, int height) {
    if (modes == reinterpret_cast<SDL_Rect**>(-1)) return true;  // any size
    if (!modes) return false;
    for (SDL_Rect** mode = modes; *mode; ++mode) {
        if ((*mode)->w == width && (*mode)->h == height) return true;
    }
    return false;
}

SDL_Surface* DesktopWindow::open() {
    close();  // a second bring-up starts afresh
    SDL_WM_SetCaption(WindowTitle, WindowTitle);
    depth = displayDepth();
    fullscreen = false;
    if (settings.fullscreen) openFullscreen();
    turned = false;
    if (fullscreen) {
        placePicture();
    } else if (!setMode(false)) {
        return nullptr;
    }
    // A 16-bit window takes the screen's pixels as they are; the scaler
    // converts them for a 32-bit one as it writes.
    const SDL_PixelFormat* format = surface->format;
    const bool sameDepth = format->BitsPerPixel == DisplayDepth;
    screen = SDL_CreateRGBSurface(WindowFlags, DisplayWidth, DisplayHeight, DisplayDepth,
                                  sameDepth ? format->Rmask : ScreenMasks[0], sameDepth ? format->Gmask : ScreenMasks[1],
                                  sameDepth ? format->Bmask : ScreenMasks[2], 0);
    return screen;
}

void DesktopWindow::openFullscreen() {
    int width = 0, height = 0;
    if (!devices().displaySize(&width, &height)) {
        log("No fullscreen mode of the display's size: showing a window\n");
        return;
    }
    // The upright picture, and the turned one when the game turns, at scale 1 at least.
    const PictureSize turnedSize = pictureSize(DisplayWidth, DisplayHeight, 1, true);
    if (width < DisplayWidth || height < DisplayHeight ||
        (settings.turnGameView && (width < turnedSize.width || height < turnedSize.height))) {
        logf("The display's %dx%d is smaller than the picture: showing a window\n", width, height);
        return;
    }
    if (offersMode(devices().fullscreenModes(), width, height)) {
        surface = SDL_SetVideoMode(width, height, depth, SDL_FULLSCREEN | WindowFlags);
        fullscreen = surface != nullptr;
    }
    if (!fullscreen) logf("No fullscreen mode of %dx%d: showing a window\n", width, height);
}

void DesktopWindow::close() {
    if (screen) SDL_FreeSurface(screen);
    screen = nullptr;
    surface = nullptr;
}

bool DesktopWindow::setWindowed(int width, int height) {
    surface = SDL_SetVideoMode(width, height, depth, WindowFlags);
    return surface != nullptr;
}

bool DesktopWindow::setMode(bool turn) {
    turned = turn;
    if (fullscreen) {
        placePicture();
        return true;
    }
    const PictureSize size = pictureSize(DisplayWidth, DisplayHeight, settings.scale, turn);
    if (setWindowed(size.width, size.height)) {
        placePicture();
        return true;
    }
    logf("Cant open a %dx%d window: %s\n", size.width, size.height, SDL_GetError());
    return false;
}

void DesktopWindow::placePicture() {
    // Full screen, the largest whole scale that fits; a window, its own
    // (or less, should the window have come smaller).
    const PictureSize unit = pictureSize(DisplayWidth, DisplayHeight, 1, turned);
    const int fits = std::max(1, std::min(surface->w / unit.width, surface->h / unit.height));
    pictureScale = fullscreen ? fits : std::min(settings.scale, fits);
    const PictureSize size = pictureSize(DisplayWidth, DisplayHeight, pictureScale, turned);
    pictureX = (surface->w - size.width) / 2;
    pictureY = (surface->h - size.height) / 2;
    // Around a picture smaller than the mode, black.
    SDL_FillRect(surface, nullptr, 0);
}

void DesktopWindow::present(Holding holding) {
    if (!screen || !surface) return;
    const bool turn = settings.turnGameView && holding == Holding::QuarterTurnClockwise;
    if (turn != turned && !setMode(turn)) {
        // The other shape could not be had: go on upright in whatever opens.
        if (!setMode(false)) {
            surface = nullptr;
            return;
        }
    }
    const PictureSize size = pictureSize(DisplayWidth, DisplayHeight, pictureScale, turned);
    if (size.width > surface->w || size.height > surface->h) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
    scaleScreen(*screen, *surface, pictureScale, turned, pictureX, pictureY);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Flip(surface);
}
