// A number in the menus' font turned a quarter counter-clockwise, for the
// game's playfield, which the player reads with the console held turned:
// the combo count and the running score.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Scene;
class KivSurface;
class StepItem;

class SidewaysNumber {
public:
    // Adds places digit objects to scene at layer, centred on (x, centreY)
    // across the screen's height, reading from its bottom to its top; the
    // digits come from sheet, a turned font sheet (not owned: the scene's).
    void place(Scene& scene, KivSurface* sheet, int places, int x, int centreY, int32_t layer);
    // Shows value (its lowest places digits), or nothing.
    void show(uint32_t value, bool visible);

private:
    std::vector<StepItem*> digits;  // not owned: in the scene's list; none where it was refused
    int x = 0;
    int centreY = 0;
    uint32_t shownValue = UINT32_MAX;
    bool shownVisible = false;
};

// The word in the turned font at (x, centreY), reading upward, as objects
// of scene at layer; out (not owned) receives them, hidden.
void placeSidewaysWord(Scene& scene, KivSurface* sheet, const std::string& word, int x, int centreY, int32_t layer,
                       std::vector<StepItem*>& out);

// The menus' font sheet (./res/l1.bmp's plain half) turned for the
// playfield into a surface the scene owns; character c lies in the
// 8 x 8 cell sidewaysGlyph gives. Nullptr when the font is missing.
KivSurface* turnedFontSheet(Scene& scene);
// The top-left corner of character c in the turned sheet.
void sidewaysGlyph(unsigned char c, int& x, int& y);
