// A menu's banner strip: a plain strip, and over it the banner picture of
// the highlighted row, scaled to fit. The banners of the rows near the
// highlight are found and loaded in the frame's idle time once the row has
// stood still for a few frames, a slice an idle call (BannerShelf), so that
// scrolling never waits on a picture file; a row scrolled back onto shows
// its banner at once while the shelf still holds it.
#pragma once

#include "BannerShelf.h"
#include "framework/StepItem.h"
#include "surfaces/KivSurface.h"

#include <functional>
#include <map>
#include <string>

class Scene;

// Frames a highlighted row stands still before banners are looked for.
constexpr int BannerSettleFrames = 4;
// Rows on either side of the highlighted one whose banners are kept too.
constexpr int BannerNearRows = 2;

class BannerStrip {
public:
    // A row's banner path, "" for none (findBanner's answer for the row).
    using BannerPath = std::function<std::string(int row)>;

    // The strip's box on the screen, in pixels.
    BannerStrip(int x, int y, int width, int height);
    // Adds the strip and the picture to scene at layer; the plain strip's
    // surface becomes the scene's. Called once, from the scene's init, with
    // the list's row count and the way to find a row's banner.
    void addTo(Scene& scene, int32_t layer, int rows, BannerPath pathOf);
    // The highlighted row: its banner shows at once when it is loaded
    // already, else the strip is plain until the row has settled. The row
    // shown already keeps its banner.
    void show(int row);
    // Called from the scene's idle: counts a frame of the row standing
    // still and, once it has settled, finds one near row's banner or loads
    // a slice of one (a missing or damaged one leaves the strip plain and
    // logs one line). True when it did either.
    bool idle();

    // The banner's path while one is shown, else "".
    const std::string& shownPath() const { return shown; }
    int x, y, width, height;  // the strip's box, in pixels

private:
    // Puts the highlighted row's banner on the strip once the shelf has it.
    void showLoaded();

    BannerShelf shelf;
    BannerPath pathOf;
    int rows = 0;
    int highlighted = -1;
    int stillFrames = 0;                // idle calls since the row was highlighted
    std::map<int, std::string> paths;   // the near rows' banners found so far, by row
    std::string shown;
    StepItem* strip = nullptr;   // not owned: in the scene's object list
    StepItem* banner = nullptr;  // not owned: in the scene's object list
};
