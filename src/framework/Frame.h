// One picture of an object: a rectangle of a bitmap sheet.
#pragma once

#include <cstdint>

class KivSurface;

struct Frame {
    KivSurface* sheet = nullptr;  // not owned: belongs to a scene or a font
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
