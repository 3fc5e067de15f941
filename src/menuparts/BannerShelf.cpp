/*
 * Keeps a small set of rows around a focus and loads their pictures one step per work call. The
 * caller sets the focus before wanting rows, because both the choice of which row to drop and the
 * choice of which to load measure distance from it. A row stays unsettled until its picture is
 * taken or refused, and work passes over settled rows. Rows are held by pointer, so a picture's
 * address survives changes to the vector until its row is dropped.
 */
#include "BannerShelf.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>

// At least one row, so that a full shelf always has a farthest row for want to look at.
BannerShelf::BannerShelf(int boxWidth, int boxHeight, size_t rows)
    : boxWidth(boxWidth), boxHeight(boxHeight), capacity(std::max<size_t>(rows, 1)) {}

BannerShelf::~BannerShelf() = default;

BannerShelf::Row* BannerShelf::find(int row) const {
    for (const auto& held : rows) {
        if (held->row == row) return held.get();
    }
    return nullptr;
}

int BannerShelf::distance(int row) const { return std::abs(row - focused); }

void BannerShelf::focus(int row) { focused = row; }

void BannerShelf::want(int row, const std::string& path) {
    if (Row* held = find(row)) {
        if (held->path == path) return;
        held->path = path;
        held->load.reset();
        held->picture.free();
        held->settled = false;
        settle(*held);
        return;
    }
    if (rows.size() >= capacity) {
        const auto farthest = std::max_element(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
            return distance(a->row) < distance(b->row);
        });
        // A tie keeps the held row. With focus 10 and rows 8 to 12 on a full shelf of five, row 13
        // is turned away (2 <= 3); after focus 11 it replaces row 8 (3 against 2).
        if (distance((*farthest)->row) <= distance(row)) return;
        rows.erase(farthest);
    }
    auto added = std::make_unique<Row>();
    added->row = row;
    added->path = path;
    settle(*added);
    rows.push_back(std::move(added));
}

// A row with no banner, or one refused before, is settled at once.
void BannerShelf::settle(Row& row) {
    if (row.path.empty() || refused.count(row.path)) row.settled = true;
}

bool BannerShelf::work() {
    Row* nearest = nullptr;
    for (const auto& held : rows) {
        if (!held->settled && (!nearest || distance(held->row) < distance(nearest->row))) nearest = held.get();
    }
    if (!nearest) return false;
    // Only the nearest load is kept: one left behind by a move starts again
    // should its row be the nearest once more.
    for (const auto& held : rows) {
        if (held.get() != nearest) held->load.reset();
    }
    if (!nearest->load) nearest->load = std::make_unique<PictureLoad>(nearest->path, boxWidth, boxHeight);
    if (nearest->load->step()) return true;
    // The load is still needed here for its problem text, so it is let go only afterwards; a
    // refused row settles too, or work would pick it again.
    if (!nearest->load->takePicture(nearest->picture)) {
        log(pictureProblemLine(nearest->path, nearest->load->problem()) + "\n");
        refused.insert(nearest->path);
    }
    nearest->load.reset();
    nearest->settled = true;
    return true;
}

const KivSurface* BannerShelf::banner(int row) const {
    const Row* held = find(row);
    return held && held->picture.surface ? &held->picture : nullptr;
}

bool BannerShelf::settled(int row) const {
    const Row* held = find(row);
    return held && held->settled;
}
