// One entry of a menu list: its label's glyphs and its neighbours.
#pragma once

#include <cstdint>
#include <vector>

class SceneObject;

struct MenuEntry {
    // Shows the label's glyphs in their highlighted (1) or normal (0) look.
    void setSelected(uint8_t flag);

    uint8_t selected = 0;
    std::vector<SceneObject*> glyphs;  // not owned: the scene's objects
    uint32_t index = 0;              // position in the scene's own list
    MenuEntry* up = nullptr;         // not owned: entries of the same list
    MenuEntry* down = nullptr;
    MenuEntry* left = nullptr;
    MenuEntry* right = nullptr;
};
