/*
 * Moves, copies, counts and trims a chart whose list holds raw pointers that it owns. Whatever
 * takes an item out of a chart for good deletes it, and a move leaves the source's list empty, so
 * no item is deleted twice.
 */
#include "Chart.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

Chart::Chart(Chart&& other) noexcept
    : items(std::move(other.items)), mines(std::move(other.mines)), rating(other.rating), kind(other.kind),
      description(std::move(other.description)), scroll(std::move(other.scroll)) {
    // Pointers still listed in other would be deleted a second time by its destructor.
    other.items.clear();
}

Chart& Chart::operator=(Chart&& other) noexcept {
    if (this == &other) return *this;
    clear();
    // clear() has just emptied this list, so the swap leaves other with no items.
    items.swap(other.items);
    mines = std::move(other.mines);
    rating = other.rating;
    kind = other.kind;
    description = std::move(other.description);
    scroll = std::move(other.scroll);
    return *this;
}

void Chart::clear() {
    for (StepSongItem* item : items) delete item;
    items.clear();
    mines.clear();
    rating = 0;
    scroll.reset();
}

void Chart::cloneFrom(const Chart& other) {
    // other must be a different chart, since this empties the target before other is read.
    clear();
    for (StepSongItem* item : other.items) items.push_back(item->clone());
    mines = other.mines;
    rating = other.rating;
    scroll = other.scroll;
    kind = other.kind;
    description = other.description;
}

size_t Chart::rollCount() const {
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), isRoll));
}

size_t Chart::stepCount() const {
    // A tap and a hold head both at 1000 ms on one panel make one entry, two panels at 1000 ms
    // make two. Times must match exactly.
    std::set<std::pair<double, int32_t>> stepped;  // time, panel
    for (const StepSongItem* item : items) {
        const int32_t d = item->direction;
        // What the game never spawns is never stepped on.
        if (d < DirectionLeft || d > DirectionRight || !std::isfinite(item->time)) continue;
        stepped.emplace(item->time, d);
    }
    return stepped.size();
}

size_t Chart::dropAfter(double lastMs) {
    size_t dropped = 0;
    for (auto it = items.begin(); it != items.end();) {
        // Not "> lastMs" alone: a time that is no number is never reached either.
        if ((*it)->getTime() <= lastMs) {
            ++it;
            continue;
        }
        delete *it;
        it = items.erase(it);
        ++dropped;
    }
    const size_t before = mines.size();
    mines.erase(std::remove_if(mines.begin(), mines.end(), [&](const Mine& mine) { return !(mine.time <= lastMs); }),
                mines.end());
    // Items plus mines: 3 items dropped and 10 mines cut to 8 give 3 + 10 - 8 = 5.
    return dropped + before - mines.size();
}
