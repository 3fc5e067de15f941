/*
 * Turns a bitmap sheet into 256 glyph objects, one per byte value, and writes text by copying them
 * into the current scene. A sheet must be set before glyphs are cut or text is drawn, since both
 * return false without one. Cutting with replace off appends a frame to each glyph, and drawText's
 * frame argument picks among them.
 */
#include "BitmapFont.h"

#include "KivMain.h"
#include "KivSurface.h"

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() { delete sheet; }

bool BitmapFont::setSheet(KivSurface* surface) {
    // Setting the same sheet again must not delete it. Glyph frames hold a plain pointer, so a new
    // sheet needs its glyphs cut anew.
    if (sheet != surface) delete sheet;
    sheet = surface;
    return true;
}

bool BitmapFont::setGlyphFrame(uint8_t index, bool replace, uint16_t x, uint16_t y,
                               uint16_t width, uint16_t height) {
    if (!sheet) return false;
    KivObject& glyph = glyphs[index];
    if (replace) glyph.clear();
    glyph.addFrame(Frame{sheet, x, y, width, height});
    return true;
}

bool BitmapFont::cutGlyphFrames(bool replace, uint16_t x0, uint16_t y0, uint16_t sheetWidth,
                                uint16_t, uint16_t cellWidth, uint16_t cellHeight) {
    if (!sheet || cellWidth == 0) return false;
    const int columns = sheetWidth / cellWidth;
    if (columns == 0) return false;
    // With 16 columns of 16 by 16 cells, byte 65 lies in column 1, row 4: x0 + 16, y0 + 64.
    for (int i = 0; i < 256; ++i) {
        setGlyphFrame(static_cast<uint8_t>(i), replace,
                      static_cast<uint16_t>(x0 + (i % columns) * cellWidth),
                      static_cast<uint16_t>(y0 + (i / columns) * cellHeight), cellWidth,
                      cellHeight);
    }
    return true;
}

bool BitmapFont::drawText(const std::string& text, int x, int y, int align, uint16_t frame,
                          std::vector<KivObject*>* out, uint8_t screenFixed) {
    if (!sheet) return false;
    if (out) out->clear();
    uint16_t total = 0;
    for (unsigned char c : text) total = static_cast<uint16_t>(total + glyphs[c].width);
    // A text 30 wide at x 100 starts at 85 when centred, at 70 when right-aligned.
    if (align == AlignCentre) x -= total / 2;
    if (align == AlignRight) x -= total;
    for (unsigned char c : text) {
        auto* object = new KivObject(glyphs[c]);
        object->shown = 1;
        object->screenFixed = screenFixed;
        object->setFrame(frame);
        if (object->frames.empty()) {
            delete object;
            continue;
        }
        object->setPosition(x, y);
        x += glyphs[c].width;
        if (!CurrentScene) {
            delete object;  // no scene to own it
            continue;
        }
        if (!CurrentScene->addObject(object, TextLayer)) continue;  // the list is full
        if (out) out->push_back(object);
    }
    return true;
}
