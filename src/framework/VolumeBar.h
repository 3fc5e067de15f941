// The volume, shown for a second after a volume key on every screen: a
// dark track with a light fill, laid along the player's horizontal (down
// the screen's side in a scene read turned).
#pragma once

#include <cstdint>

class Scene;
class SceneObject;

// How long the bar stays after the last volume key, in milliseconds.
constexpr uint32_t VolumeBarMs = 1000;

class VolumeBar {
public:
    // Shows volume (0 to 128) in scene, making the bar the first time.
    void show(Scene& scene, int volume);
    // Takes the bar out of scene once its time is over; every frame.
    void update(Scene& scene);
    bool shown() const { return fill != nullptr; }

private:
    SceneObject* track = nullptr;  // not owned: in the scene's list while shown
    SceneObject* fill = nullptr;   // not owned: in the scene's list while shown
    uint32_t until = 0;            // ticks
};
