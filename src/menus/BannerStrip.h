// A menu's banner strip: a plain strip, and over it the banner picture of
// the highlighted row, scaled to fit, read in the frame's idle time once the
// row has stood still for a few frames, so that scrolling never waits on a
// picture file.
#pragma once

#include "framework/StepItem.h"
#include "surfaces/KivSurface.h"

#include <string>

class Scene;

// Frames a highlighted row stands still before its banner is read.
constexpr int BannerSettleFrames = 4;

class BannerStrip {
public:
    // The strip's box on the screen, in pixels.
    BannerStrip(int x, int y, int width, int height);
    // Adds the strip and the picture to scene at layer; their surfaces
    // become the scene's. Called once, from the scene's init.
    void addTo(Scene& scene, int32_t layer);
    // A row is highlighted whose banner is the picture findBanner gives for
    // folder and named (a step file's "#BANNER", or ""); the strip is plain
    // until the row has settled. The row wanted already keeps its banner.
    void want(const std::string& folder, const std::string& named);
    // Called from the scene's idle: counts a frame of the row standing
    // still and, once it has settled, reads the banner (a missing or damaged
    // one leaves the strip plain and logs one line). True when it read.
    bool idle();

    // The banner's path while one is shown, else "".
    const std::string& shownPath() const { return shown; }
    int x, y, width, height;  // the strip's box, in pixels

private:
    std::string folder, named;  // the wanted row's
    bool pending = false;       // the wanted row's banner is not read yet
    int stillFrames = 0;        // idle calls since the row was highlighted
    std::string shown;
    KivSurface* picture = nullptr;  // not owned: the scene's
    StepItem* strip = nullptr;      // not owned: in the scene's object list
    StepItem* banner = nullptr;     // not owned: in the scene's object list
};
