// The banners of the songs around the highlighted row, loaded a slice at a
// time in the frame's idle time (PictureLoad: never a whole picture in one
// frame) and kept for those rows only, so that a mix of 5 000 songs holds
// no more pictures than one of 50. The song select and the mix select each
// keep one; a row is a song's (or a mix's) index in their list.
//
//   BannerShelf shelf(BannerWidth, BannerHeight);
//   // whenever the highlight moves onto row i:
//   shelf.focus(i);
//   for (int r = i - 2; r <= i + 2; ++r) if (r >= 0 && r < count) shelf.want(r, bannerPathOf(r));
//   // in idle(), once the list stands still (after the frame's own work):
//   shelf.work();
//   // when drawing the strip: the banner, or a plain strip for nullptr
//   const KivSurface* banner = shelf.banner(i);
#pragma once

#include "surfaces/KivSurface.h"
#include "surfaces/PictureLoad.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// The rows a shelf holds by default: the highlighted one and two each side.
constexpr size_t BannerShelfRows = 5;

class BannerShelf {
public:
    // Banners are fitted into boxWidth x boxHeight pixels; at most rows of
    // them (and at most one load) are held at a time.
    BannerShelf(int boxWidth, int boxHeight, size_t rows = BannerShelfRows);
    ~BannerShelf();
    BannerShelf(const BannerShelf&) = delete;
    BannerShelf& operator=(const BannerShelf&) = delete;

    // The highlighted row: loads go nearest it first, and a full shelf
    // drops the row farthest from it.
    void focus(int row);
    // Row's banner is the picture at path ("" when it has none). A row held
    // with the same path keeps its picture or its load; a new row on a full
    // shelf takes the place of the one farthest from the focus, or is not
    // taken when it is the farthest itself.
    void want(int row, const std::string& path);
    // One slice of the load of the nearest wanted banner not yet loaded,
    // for the scene's idle call; false when nothing was left to do. A
    // picture refused gives the console one line ("file PATH is damaged")
    // and is never read again.
    bool work();
    // Row's banner once loaded, else nullptr: while it loads, when the row
    // has none or is not held, or when its picture was refused (a plain
    // strip). Not owned: the shelf's, until the row is dropped.
    const KivSurface* banner(int row) const;
    // True when row is held and its banner will not change any more: shown,
    // none, or refused.
    bool settled(int row) const;
    // The rows held now: never more than the shelf's size.
    size_t held() const { return rows.size(); }

private:
    struct Row {
        int row = 0;
        std::string path;
        std::unique_ptr<PictureLoad> load;  // owned, while it loads
        KivSurface picture;                 // owned, once loaded
        bool settled = false;
    };

    int boxWidth, boxHeight;
    size_t capacity;
    int focused = 0;
    std::vector<std::unique_ptr<Row>> rows;
    // The pictures refused this run, by path: each is named once and not
    // read again (the damaged pictures of a mix only, never its good ones).
    std::unordered_set<std::string> refused;

    Row* find(int row) const;
    int distance(int row) const;
    void settle(Row& row);
};
