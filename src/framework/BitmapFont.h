// A font of 256 glyph prototypes cut from one sheet; drawText lays a text
// out as glyph copies in the current scene.
#pragma once

#include "KivObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KivSurface;

// Layer of text sprites in a scene.
constexpr int32_t TextLayer = 250;

enum TextAlign { AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };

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
    // One object per drawable byte, added to CurrentScene at TextLayer; the
    // scene owns them. out (not owned) receives them in order when given.
    bool drawText(const std::string& text, int x, int y, int align, uint16_t frame,
                  std::vector<KivObject*>* out, uint8_t screenFixed);

    KivSurface* sheet = nullptr;  // owned
    std::array<KivObject, 256> glyphs;
};
