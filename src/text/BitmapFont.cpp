#include "BitmapFont.h"

#include "framework/Scene.h"
#include "surfaces/KivSurface.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() { delete sheet; }

bool BitmapFont::setSheet(KivSurface* surface) {
    if (sheet != surface) delete sheet;
    sheet = surface;
    return true;
}

bool BitmapFont::setGlyphFrame(uint8_t index, bool replace, uint16_t x, uint16_t y,
                               uint16_t width, uint16_t height) {
    if (!sheet) return false;
    SceneObject& glyph = glyphs[index];
    if (replace) glyph.clear();
    // Lines copy the glyphs' pixels from the sheet: no cell of the sheet is
    // ever blitted, so none is cut.
    glyph.frames.push_back(Frame{sheet, x, y, width, height});
    glyph.width = width;
    glyph.height = height;
    return true;
}

bool BitmapFont::cutGlyphFrames(bool replace, uint16_t x0, uint16_t y0, uint16_t sheetWidth,
                                uint16_t, uint16_t cellWidth, uint16_t cellHeight) {
    if (!sheet || cellWidth == 0) return false;
    const int columns = sheetWidth / cellWidth;
    if (columns == 0) return false;
    for (int i = 0; i < 256; ++i) {
        setGlyphFrame(static_cast<uint8_t>(i), replace,
                      static_cast<uint16_t>(x0 + (i % columns) * cellWidth),
                      static_cast<uint16_t>(y0 + (i / columns) * cellHeight), cellWidth,
                      cellHeight);
    }
    return true;
}

namespace {

// Copies a rectangle between two surfaces of one pixel format, bytes as they are.
void copyPixels(SDL_Surface* from, const Frame& cell, SDL_Surface* to, int x, int y) {
    const int bytes = from->format->BytesPerPixel;
    for (int row = 0; row < cell.height; ++row) {
        const auto* source = static_cast<const uint8_t*>(from->pixels) + (cell.y + row) * from->pitch + cell.x * bytes;
        auto* target = static_cast<uint8_t*>(to->pixels) + (y + row) * to->pitch + x * bytes;
        std::memcpy(target, source, static_cast<size_t>(cell.width) * bytes);
    }
}

// Whether the cell lies inside the sheet, so that its bytes can be read.
bool insideSheet(const Frame& cell, const SDL_Surface* sheet) {
    return cell.x >= 0 && cell.y >= 0 && cell.width > 0 && cell.height > 0 && cell.x + cell.width <= sheet->w &&
           cell.y + cell.height <= sheet->h;
}

}  // namespace

bool BitmapFont::drawText(const std::string& text, int x, int y, int align, uint16_t frame,
                          std::vector<SceneObject*>* out, uint8_t screenFixed) {
    if (!sheet) return false;
    if (out) out->clear();
    int total = 0;
    for (unsigned char c : text) total += glyphs[c].width;
    if (align == AlignCentre) x -= static_cast<uint16_t>(total) / 2;
    if (align == AlignRight) x -= static_cast<uint16_t>(total);
    if (!CurrentScene) return true;  // no scene to own the line
    const bool drawable = std::any_of(text.begin(), text.end(),
                                      [this](char c) { return !glyphs[static_cast<unsigned char>(c)].frames.empty(); });
    if (!drawable) return true;
    // The glyphs that reach the screen (all of them when the line may scroll).
    const int left = screenFixed ? 0 : INT32_MIN / 2;
    const int right = screenFixed ? ScreenWidth : INT32_MAX / 2;
    size_t first = text.size(), last = 0;
    int firstX = x, width = 0, looks = 0;
    std::vector<int> lookHeights;
    for (size_t i = 0, at = x; i < text.size(); ++i) {
        const SceneObject& glyph = glyphs[static_cast<unsigned char>(text[i])];
        const int glyphX = static_cast<int>(at);
        at += glyph.width;
        if (glyph.frames.empty() || glyphX + glyph.width <= left || glyphX >= right) continue;
        if (first == text.size()) {
            first = i;
            firstX = glyphX;
        }
        last = i;
        width = glyphX + glyph.width - firstX;
        looks = std::max(looks, static_cast<int>(glyph.frames.size()));
        lookHeights.resize(static_cast<size_t>(looks), 0);
        for (size_t k = 0; k < glyph.frames.size(); ++k) {
            lookHeights[k] = std::max(lookHeights[k], glyph.frames[k].height);
        }
    }
    auto* line = new TextLine;
    line->text = text;
    line->firstGlyph = static_cast<int>(first);
    line->lastGlyph = first == text.size() ? -1 : static_cast<int>(last);
    line->shown = 1;
    line->screenFixed = screenFixed;
    line->setPosition(firstX, y);
    int height = 0;
    for (int h : lookHeights) height += h;
    SDL_Surface* font = sheet->surface;
    // A line with nothing to show keeps one transparent pixel.
    const int surfaceWidth = std::clamp(width, 1, 4096);
    SDL_Surface* drawn =
        font ? SDL_CreateRGBSurface(SDL_SWSURFACE, surfaceWidth, std::max(height, 1), font->format->BitsPerPixel,
                                    font->format->Rmask, font->format->Gmask, font->format->Bmask, font->format->Amask)
             : nullptr;
    if (drawn) {
        // The sheet's key colour everywhere a glyph leaves its pixels
        // transparent (a new surface is all zero bytes already).
        const Uint32 key = (font->flags & SDL_SRCCOLORKEY) ? font->format->colorkey : 0;
        if (key != 0) SDL_FillRect(drawn, nullptr, key);
        SDL_LockSurface(font);
        SDL_LockSurface(drawn);
        int glyphX = firstX;
        for (size_t i = first; i <= last && i < text.size(); ++i) {
            const SceneObject& glyph = glyphs[static_cast<unsigned char>(text[i])];
            if (i > first) glyphX += glyphs[static_cast<unsigned char>(text[i - 1])].width;
            int bandY = 0;
            for (size_t k = 0; k < glyph.frames.size(); ++k) {
                const Frame& cell = glyph.frames[k];
                const int column = glyphX - firstX;
                if (insideSheet(cell, font) && column + cell.width <= surfaceWidth) {
                    copyPixels(font, cell, drawn, column, bandY);
                }
                bandY += lookHeights[k];
            }
        }
        SDL_UnlockSurface(drawn);
        SDL_UnlockSurface(font);
        line->pixels.surface = drawn;
        // Run-length encoded by SDL at the line's first blit: only the lines
        // shown are encoded, and a band's blit walks at most the one above.
        if (font->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(drawn, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    }
    int bandY = 0;
    for (int k = 0; k < std::max(looks, 1); ++k) {
        const int h = looks ? lookHeights[static_cast<size_t>(k)] : 0;
        line->frames.push_back(Frame{&line->pixels, 0, bandY, width, h});
        bandY += h;
    }
    line->width = width;
    line->height = lookHeights.empty() ? 0 : lookHeights[0];
    line->setFrame(frame);
    if (!CurrentScene->addObject(line, TextLayer)) return true;  // the list is full
    if (out) out->push_back(line);
    return true;
}
