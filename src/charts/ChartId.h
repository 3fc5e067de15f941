// Which chart of a song: its kind and, for an Edit, its description. The
// scores file and the song select's remembered choice name a chart by it.
#pragma once

#include "StepSongItem.h"

#include <string>
#include <string_view>
#include <utility>

// The most Edits a song keeps, and the most bytes of an Edit's description:
// a file of thousands of Edits costs no more than these.
constexpr size_t MaxEditCharts = 16;
constexpr size_t MaxEditDescriptionBytes = 64;

struct ChartId {
    // A kind alone names Beginner, BASIC to SMANIAC, or the Edit without a description.
    ChartId(int kind = Basic) : kind(static_cast<Difficulty>(kind)) {}
    ChartId(Difficulty kind, std::string description) : kind(kind), description(std::move(description)) {}

    Difficulty kind;
    std::string description;  // an Edit's, UTF-8 without control characters; empty for the other kinds

    bool operator==(const ChartId& other) const {
        return kind == other.kind && description == other.description;
    }
    bool operator!=(const ChartId& other) const { return !(*this == other); }
};

// True for Beginner to Edit.
bool isKnownKind(int kind);
// The name a player reads, in UTF-8: "BEGINNER", "BASIC" to "SMANIAC", an
// Edit's description ("EDIT" when it has none).
std::string chartName(const ChartId& id);
// An Edit's description as a file gives it, made fit to name the chart:
// valid UTF-8, control characters (tabs, line ends) as spaces, trimmed, cut
// at a character's edge to MaxEditDescriptionBytes.
std::string editDescription(std::string_view text);
