#include "BannerStrip.h"

#include "framework/Scene.h"
#include "library/BannerFinder.h"
#include "platform/Platform.h"
#include "surfaces/PictureFile.h"

namespace {
// The plain strip's colour, blue, green, red.
constexpr uint8_t StripBlue = 60, StripGreen = 24, StripRed = 20;
}  // namespace

BannerStrip::BannerStrip(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}

void BannerStrip::addTo(Scene& scene, int32_t layer) {
    auto* plain = new KivSurface;
    plain->createFilled(static_cast<uint16_t>(width), static_cast<uint16_t>(height), StripBlue, StripGreen, StripRed);
    scene.surfaces.push_back(plain);
    picture = new KivSurface;
    scene.surfaces.push_back(picture);
    strip = new StepItem;
    strip->addFrame(Frame{plain, 0, 0, width, height});
    strip->setPosition(x, y);
    strip->shown = 1;
    // A refused object is gone: the screen then goes on without it.
    if (!scene.addObject(strip, layer)) strip = nullptr;
    banner = new StepItem;
    if (!scene.addObject(banner, layer + 1)) banner = nullptr;
}

void BannerStrip::want(const std::string& wantedFolder, const std::string& wantedName) {
    // The same row again (another of its charts chosen, say): its banner stays.
    if (wantedFolder == folder && wantedName == named) return;
    folder = wantedFolder;
    named = wantedName;
    pending = true;
    stillFrames = 0;
    shown.clear();
    if (banner) banner->shown = 0;
    // Only the highlighted row's banner is kept.
    if (picture) picture->free();
}

bool BannerStrip::idle() {
    if (!pending || ++stillFrames < BannerSettleFrames) return false;
    pending = false;
    const std::string path = findBanner(folder, named);
    if (path.empty() || !picture) return true;
    std::string line;
    if (loadFittedPicture(path, width, height, *picture, &line) != PictureProblem::None) {
        logf("%s\n", line.c_str());
        return true;
    }
    shown = path;
    if (banner) {
        const int w = picture->surface->w, h = picture->surface->h;
        banner->frames.clear();
        banner->addFrame(Frame{picture, 0, 0, w, h});
        banner->setFrame(0);
        banner->setPosition(x + (width - w) / 2, y + (height - h) / 2);
        banner->shown = 1;
    }
    return true;
}
