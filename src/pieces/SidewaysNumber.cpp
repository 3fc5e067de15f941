/*
 * Draws words and numbers that run up the screen, cut from a font sheet turned a quarter
 * counter-clockwise. Both placing routines find a character's cell through sidewaysGlyph, which
 * matches the layout turnedFontSheet produces. A word's letters are fixed when placed, while a
 * number's objects carry ten frames each, which show picks among and moves, so place must come
 * before show. Everything placed starts hidden.
 */
#include "SidewaysNumber.h"

#include "surfaces/KivSurface.h"
#include "framework/Scene.h"
#include "framework/StepItem.h"

namespace {
constexpr int Glyph = 8;
constexpr int FontColumns = 40, FontRows = 7;  // of the sheet's plain half
}  // namespace

void sidewaysGlyph(unsigned char c, int& x, int& y) {
    // A cell's top edge turns to its left: column c % 40 becomes a row counted from the bottom.
    x = Glyph * (c / FontColumns);
    // 'A' (65) sits in row 1, column 25, so x is 8 and y is 8 * (39 - 25) = 112.
    y = Glyph * (FontColumns - 1 - c % FontColumns);
}

KivSurface* turnedFontSheet(Scene& scene) {
    KivSurface upright;
    if (!upright.load("./res/l1.bmp")) return nullptr;
    auto* turned = new KivSurface;
    // Handed to the scene before it is filled, so that the early return below still leaves it
    // owned.
    scene.surfaces.push_back(turned);
    if (!turned->turnedFrom(upright, 0, 0, FontColumns * Glyph, FontRows * Glyph)) return nullptr;
    turned->setColorKey(0, 0, 0);
    return turned;
}

void placeSidewaysWord(Scene& scene, KivSurface* sheet, const std::string& word, int x, int centreY, int32_t layer,
                       std::vector<StepItem*>& out) {
    if (!sheet) return;
    // The first letter is the lowest: three letters about centreY 100 go at 104, 96 and 88,
    // covering 88 to 112.
    const int bottom = centreY + static_cast<int>(word.size()) * Glyph / 2 - Glyph;
    for (size_t k = 0; k < word.size(); ++k) {
        auto* letter = new StepItem;
        int gx, gy;
        sidewaysGlyph(static_cast<unsigned char>(word[k]), gx, gy);
        letter->addFrame(Frame{sheet, gx, gy, Glyph, Glyph});
        letter->setPosition(x, bottom - static_cast<int>(k) * Glyph);
        letter->shown = 0;
        letter->screenFixed = 0;
        if (scene.addObject(letter, layer)) out.push_back(letter);
    }
}

void SidewaysNumber::place(Scene& scene, KivSurface* sheet, int places, int atX, int atCentreY, int32_t layer) {
    x = atX;
    centreY = atCentreY;
    if (!sheet) return;
    for (int k = 0; k < places; ++k) {
        auto* digit = new StepItem;
        // Added in order from '0', so that a frame's index equals its digit, as show expects.
        for (char c = '0'; c <= '9'; ++c) {
            int gx, gy;
            sidewaysGlyph(static_cast<unsigned char>(c), gx, gy);
            digit->addFrame(Frame{sheet, gx, gy, Glyph, Glyph});
        }
        digit->shown = 0;
        digit->screenFixed = 0;  // drawn by the playfield's viewport, which leaves hidden ones out
        if (scene.addObject(digit, layer)) digits.push_back(digit);
    }
}

void SidewaysNumber::show(uint32_t value, bool visible) {
    if (value == shownValue && visible == shownVisible) return;
    shownValue = value;
    shownVisible = visible;
    const std::string text = std::to_string(value);
    const size_t count = std::min(text.size(), digits.size());
    // The first digit lowest on the screen: the player reads upward.
    const int top = centreY - static_cast<int>(count) * Glyph / 2;
    for (size_t k = 0; k < digits.size(); ++k) {
        StepItem* digit = digits[k];
        digit->shown = visible && k < count;
        if (!digit->shown) continue;
        // A value too long loses its leading digits: 1234 on three objects shows 2, 3, 4.
        digit->setFrame(text[text.size() - count + k] - '0');
        digit->setPosition(x, top + static_cast<int>(count - 1 - k) * Glyph);
    }
}
