#include "BannerStrip.h"

#include "framework/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The plain strip's colour, blue, green, red.
constexpr uint8_t StripBlue = 60, StripGreen = 24, StripRed = 20;
}  // namespace

BannerStrip::BannerStrip(int x, int y, int width, int height)
    : x(x), y(y), width(width), height(height), shelf(width, height, 2 * BannerNearRows + 1) {}

void BannerStrip::addTo(Scene& scene, int32_t layer, int rowCount, BannerPath rowPath) {
    rows = rowCount;
    pathOf = std::move(rowPath);
    auto* plain = new KivSurface;
    plain->createFilled(static_cast<uint16_t>(width), static_cast<uint16_t>(height), StripBlue, StripGreen, StripRed);
    scene.surfaces.push_back(plain);
    strip = new StepItem;
    strip->addFrame(Frame{plain, 0, 0, width, height});
    strip->setPosition(x, y);
    strip->shown = 1;
    // A refused object is gone: the screen then goes on without it.
    if (!scene.addObject(strip, layer)) strip = nullptr;
    banner = new StepItem;
    if (!scene.addObject(banner, layer + 1)) banner = nullptr;
}

void BannerStrip::show(int row) {
    if (row == highlighted) return;
    highlighted = row;
    stillFrames = 0;
    shelf.focus(row);
    // Only the near rows' findings are kept.
    for (auto it = paths.begin(); it != paths.end();) {
        it = std::abs(it->first - row) > BannerNearRows ? paths.erase(it) : std::next(it);
    }
    shown.clear();
    if (banner) banner->shown = 0;
    showLoaded();
}

bool BannerStrip::idle() {
    if (highlighted < 0 || ++stillFrames < BannerSettleFrames) return false;
    // Nearest first: the highlighted row, then one below and one above, and so on.
    for (int distance = 0; distance <= BannerNearRows; ++distance) {
        for (int row : {highlighted + distance, highlighted - distance}) {
            if (row < 0 || row >= rows || paths.count(row)) continue;
            // Finding it reads the row's folder: one row an idle call.
            const std::string path = pathOf ? pathOf(row) : "";
            paths[row] = path;
            shelf.want(row, path);
            return true;
        }
    }
    const bool worked = shelf.work();
    if (worked) showLoaded();
    return worked;
}

void BannerStrip::showLoaded() {
    const KivSurface* picture = shelf.banner(highlighted);
    if (!picture || !banner) return;
    const int w = picture->surface->w, h = picture->surface->h;
    banner->frames.clear();
    // Not owned: the shelf's, while it holds the row; a row it drops is never the highlighted one.
    banner->addFrame(Frame{const_cast<KivSurface*>(picture), 0, 0, w, h});
    banner->setFrame(0);
    banner->setPosition(x + (width - w) / 2, y + (height - h) / 2);
    banner->shown = 1;
    const auto found = paths.find(highlighted);
    shown = found != paths.end() ? found->second : "";
}
