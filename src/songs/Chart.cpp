/*
 * Deletes and clones a chart's owned items; cloneFrom clears first, so other must be a different
 * chart.
 */
#include "Chart.h"

void Chart::clear() {
    for (StepSongItem* item : items) delete item;
    items.clear();
    rating = 0;
}

void Chart::cloneFrom(const Chart& other) {
    clear();
    for (StepSongItem* item : other.items) items.push_back(item->clone());
    rating = other.rating;
}
