#include "SurfaceCells.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t keyOf(const SDL_Rect& area) {
    return static_cast<uint64_t>(static_cast<uint16_t>(area.y)) << 48 |
           static_cast<uint64_t>(static_cast<uint16_t>(area.x)) << 32 |
           static_cast<uint64_t>(area.h) << 16 | area.w;
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// SDL encodes a picture's runs at its first blit to a new destination. One
// blit of a single pixel to the screen, whose pixel is put back at once,
// has that done now, while the scene sets up, not in a frame of play.
void encodeForScreen(SDL_Surface* picture) {
    if (!Screen || Screen->w < 1 || Screen->h < 1) return;
    SDL_Rect clip;
    SDL_GetClipRect(Screen, &clip);
    SDL_SetClipRect(Screen, nullptr);
    const size_t bytes = Screen->format->BytesPerPixel;
    uint8_t saved[4];
    if (SDL_LockSurface(Screen) == 0) {
        std::memcpy(saved, Screen->pixels, bytes);
        SDL_UnlockSurface(Screen);
        SDL_Rect corner{0, 0, 1, 1};
        SDL_Rect at{0, 0, 1, 1};
        SDL_BlitSurface(picture, &corner, Screen, &at);
        if (SDL_LockSurface(Screen) == 0) {
            std::memcpy(Screen->pixels, saved, bytes);
            SDL_UnlockSurface(Screen);
        }
    }
    SDL_SetClipRect(Screen, &clip);
}

// A copy of the area's pixels in the sheet's format, or nullptr.
SDL_Surface* cut(SDL_Surface* sheet, const SDL_Rect& area) {
    const SDL_PixelFormat* format = sheet->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, format->BitsPerPixel,
                                                format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!picture) return nullptr;
    if (SDL_LockSurface(sheet) < 0 || SDL_LockSurface(picture) < 0) {
        SDL_UnlockSurface(sheet);
        SDL_FreeSurface(picture);
        return nullptr;
    }
    const size_t bytesPerPixel = format->BytesPerPixel;
    const auto* from = static_cast<const uint8_t*>(sheet->pixels) + area.y * sheet->pitch + area.x * bytesPerPixel;
    auto* to = static_cast<uint8_t*>(picture->pixels);
    for (int row = 0; row < area.h; ++row, from += sheet->pitch, to += picture->pitch) {
        std::memcpy(to, from, area.w * bytesPerPixel);
    }
    SDL_UnlockSurface(picture);
    SDL_UnlockSurface(sheet);
    return picture;
}

}  // namespace

SurfaceCells::~SurfaceCells() { clear(); }

void SurfaceCells::add(SDL_Surface* sheet, const SDL_Rect& area) {
    // Palette pictures would need their palette copied; they keep blitting from the sheet.
    if (!sheet || !(sheet->flags & SDL_SRCCOLORKEY) || sheet->format->BitsPerPixel <= 8) return;
    if (area.x < 0 || area.y < 0 || area.w == 0 || area.h == 0 || area.x + area.w > sheet->w ||
        area.y + area.h > sheet->h) {
        return;
    }
    const uint64_t key = keyOf(area);
    auto at = std::lower_bound(cells.begin(), cells.end(), key,
                               [](const Cell& cell, uint64_t k) { return cell.key < k; });
    if (at != cells.end() && at->key == key) return;
    SDL_Surface* picture = cut(sheet, area);
    if (!picture) return;
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY | SDL_RLEACCEL, sheet->format->colorkey);
    encodeForScreen(picture);
    cells.insert(at, Cell{key, area, picture});
}

int SurfaceCells::blit(SDL_Surface* sheet, const SDL_Rect& source, SDL_Surface* target, SDL_Rect at) const {
    if (!cells.empty()) {
        const uint64_t key = keyOf(source);
        auto cell = std::lower_bound(cells.begin(), cells.end(), key,
                                     [](const Cell& c, uint64_t k) { return c.key < k; });
        if (cell != cells.end() && cell->key == key) return SDL_BlitSurface(cell->picture, nullptr, target, &at);
        // A part of a cell, such as a trimmed frame, blits from that cell.
        for (const Cell& c : cells) {
            if (!inside(source, c.area)) continue;
            SDL_Rect part{static_cast<Sint16>(source.x - c.area.x), static_cast<Sint16>(source.y - c.area.y),
                          source.w, source.h};
            return SDL_BlitSurface(c.picture, &part, target, &at);
        }
    }
    SDL_Rect whole = source;
    return SDL_BlitSurface(sheet, &whole, target, &at);
}

void SurfaceCells::clear() {
    for (Cell& cell : cells) SDL_FreeSurface(cell.picture);
    cells.clear();
}
