// The desktop window's options, read into the window's settings before the
// platform opens it.
#include "CommandLine.h"
#include "PresentationOptions.h"
#include "platform/DesktopWindow.h"

#include <string>

bool addPresentationOptions(CommandLine& line) {
    WindowSettings& settings = desktopWindow().settings;
    // The reader keeps a pointer to settings.scale, so that object must outlive the parse; a
    // refused value leaves the scale as it was.
    line.addValue("--scale", "N",
                  "window pixels per screen pixel, 1 to " + std::to_string(LargestScale) + " (default " +
                      std::to_string(DefaultScale) + ")",
                  wholeNumberBetween(1, LargestScale, &settings.scale));
    line.addFlag("--fullscreen", "fill the screen (a window when no mode of that size exists)",
                 [] { desktopWindow().settings.fullscreen = true; });
    line.addFlag("--handheld-view", "show the game unturned, as the handheld's screen draws it",
                 [] { desktopWindow().settings.turnGameView = false; });
    // True lets addProgramOptions go on to add --offset; on false, readArguments skips parsing
    // altogether.
    return true;
}
