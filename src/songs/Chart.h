// One difficulty of one song: an owned list of chart items and a rating.
#pragma once

#include "StepSongItem.h"

#include <cstdint>
#include <list>

struct Chart {
    Chart() = default;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    ~Chart() { clear(); }

    // Deletes every item and sets the rating to 0.
    void clear();
    // Replaces the items with clones of other's and copies its rating.
    void cloneFrom(const Chart& other);

    std::list<StepSongItem*> items;  // owned
    uint8_t rating = 0;
};
