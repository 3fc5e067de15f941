// A screen rectangle with a camera through which a scene draws its
// objects that are not screen-fixed.
#pragma once

#include <cstdint>

class SceneObject;

struct Viewport {
    SceneObject* target = nullptr;  // not owned: followed by the camera when set
    int16_t minX = 0;
    int16_t minY = 0;
    int16_t maxX = 0;
    int16_t maxY = 0;
    int16_t viewX = 0;
    int16_t viewY = 0;
    uint16_t viewWidth = 0;
    uint16_t viewHeight = 0;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
};
