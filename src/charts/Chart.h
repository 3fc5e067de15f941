// One chart of one song: its kind, an owned list of chart items and a rating.
#pragma once

#include "ScrollTimeline.h"
#include "ChartId.h"
#include "StepSongItem.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// A mine of an SM or SSC chart: scrolls in its lane and explodes when its
// direction is held as it crosses the pads.
struct Mine {
    int32_t direction;
    double time;  // milliseconds
    double beat;
};

// The most taps and holds one chart keeps, and the most mines: the
// densest real charts hold a few thousand, and each item costs memory on
// a console of 64 MB.
constexpr size_t MaxChartItems = 20000;

// The most entries one timing list keeps (tempo changes, freezes, stops and
// the like): real songs have a few hundred, and a 4 MB file of nothing but
// "1=1," would otherwise make a million of them. Later ones count as dropped.
constexpr size_t MaxTimingEntries = 100000;

// Items and mines later than this after the end of the music are left out
// when the music's length is known: nobody can ever step on them.
constexpr double LateItemLimitMs = 10000;

struct Chart {
    Chart() = default;
    explicit Chart(const ChartId& id) : kind(id.kind), description(id.description) {}
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    // The items go with the move: other is left empty.
    Chart(Chart&& other) noexcept;
    Chart& operator=(Chart&& other) noexcept;
    ~Chart() { clear(); }

    // Deletes every item and mine and sets the rating to 0.
    void clear();
    // Replaces the items with clones of other's and copies its mines, rating and name.
    void cloneFrom(const Chart& other);
    ChartId id() const { return ChartId(kind, description); }
    // Deletes the items and mines timed after lastMs; how many there were.
    size_t dropAfter(double lastMs);
    // How many of the holds are rolls.
    size_t rollCount() const;
    // The steps a player steps on: each tap and each hold or roll head,
    // once per panel and moment, so a jump counts once per panel and a hold
    // whose head is also written as a tap (as both readers write it) once.
    size_t stepCount() const;

    std::list<StepSongItem*> items;  // owned
    std::vector<Mine> mines;  // in beat order, then panel order
    uint8_t rating = 0;
    Difficulty kind = Basic;
    std::string description;  // an Edit's (see editDescription); empty for the other kinds
    // Where its arrows stand as the song plays; shared by the charts of one
    // timing and their copies, never changed. None until the reader times the chart.
    std::shared_ptr<const ScrollTimeline> scroll;
};
