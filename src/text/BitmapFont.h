// A font of 256 glyph prototypes cut from one sheet; drawText draws a text
// once into a surface of its own and puts it in the current scene as one
// object.
#pragma once

#include "framework/SceneObject.h"

#include "surfaces/KivSurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Layer of text sprites in a scene.
constexpr int32_t TextLayer = 250;

enum TextAlign { AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };

// A line of text as the scene draws it: frame k shows every glyph in its
// look k (the font's frame k: normal, highlighted), taken from a surface
// the line owns. Only the glyphs that reach the screen are in it when the
// line is screen-fixed.
class TextLine : public SceneObject {
public:
    std::string text;     // what was drawn, in full
    int firstGlyph = 0;   // index in text of the first glyph in the surface
    int lastGlyph = -1;   // and of the last (-1: none); the whole text is shown from 0 to its end
    KivSurface pixels;    // every look, one band below the other
};

class BitmapFont {
public:
    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Takes ownership of surface, deleting the previous sheet.
    bool setSheet(KivSurface* surface);
    bool setGlyphFrame(uint8_t index, bool replace, uint16_t x, uint16_t y, uint16_t width,
                       uint16_t height);
    bool cutGlyphFrames(bool replace, uint16_t x0, uint16_t y0, uint16_t sheetWidth,
                        uint16_t sheetHeight, uint16_t cellWidth, uint16_t cellHeight);
    // One TextLine for the text, added to CurrentScene at TextLayer (the
    // scene owns it) in the look frame; out (not owned) receives it when
    // given. The screen shows the same pixels as a copy of each glyph would.
    bool drawText(const std::string& text, int x, int y, int align, uint16_t frame,
                  std::vector<SceneObject*>* out, uint8_t screenFixed);

    KivSurface* sheet = nullptr;  // owned
    std::array<SceneObject, 256> glyphs;
};
