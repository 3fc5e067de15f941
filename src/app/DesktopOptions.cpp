// The desktop window's options, read into the window's settings before the
// platform opens it.
#include "CommandLine.h"
#include "PresentationOptions.h"
#include "desktop/DesktopWindow.h"

#include <string>

bool addPresentationOptions(CommandLine& line) {
    // The --scale reader keeps a pointer into these settings until the arguments are parsed, so
    // this must refer to the window's own settings, never to a copy.
    WindowSettings& settings = desktopWindow().settings;
    line.addValue("--scale", "N",
                  "window pixels per screen pixel, 1 to " + std::to_string(LargestScale) + " (default " +
                      std::to_string(DefaultScale) + ")",
                  wholeNumberBetween(1, LargestScale, &settings.scale));
    // The lambda runs only when parse() meets the flag, and looks the window up then; without the
    // flag the setting keeps its value.
    line.addFlag("--fullscreen", "fill the screen at the display's own size (a window when it has no such mode)",
                 [] { desktopWindow().settings.fullscreen = true; });
    line.addFlag("--handheld-view", "show the game unturned, as the handheld's screen draws it",
                 [] { desktopWindow().settings.turnGameView = false; });
    return true;
}
