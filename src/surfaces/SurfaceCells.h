// The cells of a colour-keyed sheet: a run-length encoded copy of each
// rectangle that objects show, cut while a scene sets up. SDL blits a
// run-length encoded picture by skipping its transparent runs, but a
// rectangle cut from a whole sheet makes it walk the runs of every row
// above the rectangle and of the full sheet width; a cell of its own holds
// just the rectangle's runs. The picture drawn is the same.
#pragma once

#include <SDL/SDL.h>
#include <cstdint>
#include <vector>

class SurfaceCells {
public:
    SurfaceCells() = default;
    SurfaceCells(const SurfaceCells&) = delete;
    SurfaceCells& operator=(const SurfaceCells&) = delete;
    ~SurfaceCells();

    // Cuts area out of the colour-keyed sheet as a cell, encoded at once for
    // blits to the screen. Nothing happens for an unkeyed sheet, an area
    // not wholly inside it, or an area already cut.
    void add(SDL_Surface* sheet, const SDL_Rect& area);
    // SDL_BlitSurface of the source rectangle of sheet to target at `at`,
    // through the cell that holds the rectangle when there is one.
    int blit(SDL_Surface* sheet, const SDL_Rect& source, SDL_Surface* target, SDL_Rect at) const;
    // Frees every cell; blits then come from the sheet itself.
    void clear();
    size_t size() const { return cells.size(); }

private:
    struct Cell {
        uint64_t key;          // the area packed for ordering
        SDL_Rect area;         // on the sheet
        SDL_Surface* picture;  // owned: the area's pixels, run-length encoded
    };
    std::vector<Cell> cells;  // ordered by key
};
