// The screen of the keymap tool's scenes: lines of text in the game's own
// font, redrawn whole whenever they change.
#pragma once

#include <string>
#include <vector>

#include "text/BitmapFont.h"
#include "framework/Scene.h"

class KeymapScreen : public Scene {
public:
    // The font and a viewport over the whole screen.
    bool init() override;
    // Replaces everything on the screen with these lines, 12 pixels apart
    // from the top; a line wider than the screen is wrapped onto the rows
    // below it.
    void showLines(const std::vector<std::string>& lines);

    BitmapFont font;
    std::vector<std::string> shown;  // the lines on the screen now

private:
    std::vector<SceneObject*> glyphs;  // not owned: the scene's objects showing the lines
};

constexpr int KeymapLineHeight = 12;
constexpr int KeymapTextX = 8;
constexpr int KeymapTextY = 8;
// Characters of the 8-pixel font a row holds, with the margin on both sides.
constexpr size_t KeymapRowCharacters = (320 - 2 * KeymapTextX) / 8;
