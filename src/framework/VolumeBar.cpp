#include "VolumeBar.h"

#include "surfaces/KivSurface.h"
#include "Scene.h"
#include "SceneObject.h"
#include "platform/Platform.h"

namespace {
constexpr int Length = 100, Thickness = 6;
// Over everything else of the scene, the fill over its track (a new
// object goes under those of its own layer).
constexpr int32_t TrackLayer = 1000, FillLayer = 1001;
// Upright: centred under the screen's title row; turned: beside the pads.
constexpr int UprightY = 14, TurnedX = 96;
constexpr int MaxVolume = 128;

SceneObject* part(Scene& scene, uint8_t shade, int width, int height, int x, int y, int32_t layer) {
    auto* surface = new KivSurface;
    scene.surfaces.push_back(surface);
    if (!surface->createFilled(static_cast<uint16_t>(width), static_cast<uint16_t>(height), shade, shade, shade)) {
        return nullptr;
    }
    auto* object = new SceneObject;
    object->addFrame(Frame{surface, 0, 0, width, height});
    object->setPosition(x, y);
    object->shown = 1;
    object->screenFixed = 1;
    return scene.addObject(object, layer) ? object : nullptr;
}
}  // namespace

void VolumeBar::show(Scene& scene, int volume) {
    const bool turned = scene.holding == Holding::QuarterTurnClockwise;
    const int x = turned ? TurnedX : (ScreenWidth - Length) / 2;
    const int y = turned ? (ScreenHeight - Length) / 2 : UprightY;
    if (!fill) {
        track = part(scene, 40, turned ? Thickness : Length, turned ? Length : Thickness, x, y, TrackLayer);
        fill = part(scene, 230, turned ? Thickness - 2 : Length - 2, turned ? Length - 2 : Thickness - 2, x + 1, y + 1,
                    FillLayer);
        if (!fill) return;
    }
    const int full = Length - 2;
    const int filled = full * (volume < 0 ? 0 : volume > MaxVolume ? MaxVolume : volume) / MaxVolume;
    Frame& frame = fill->frames[0];
    if (turned) {
        // The player's left is the screen's bottom: the fill grows up from it.
        frame.y = full - filled;
        frame.height = filled;
        fill->height = filled;
        fill->setPosition(x + 1, y + 1 + full - filled);
    } else {
        frame.width = filled;
        fill->width = filled;
    }
    until = ticks() + VolumeBarMs;
}

void VolumeBar::update(Scene& scene) {
    if (!fill || static_cast<int32_t>(ticks() - until) < 0) return;
    scene.removeObject(fill);
    if (track) scene.removeObject(track);
    fill = track = nullptr;
}
