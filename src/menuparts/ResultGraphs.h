// The results screen's two graphs, each drawn once into a picture of its
// own at the screen's set-up: the timing histogram (every pressed
// judgement's error, early at the left and late at the right, its 1-ms bins
// gathered into the screen's width, the Marvelous, Perfect and Great bands
// shaded) and the life over the song's length.
#pragma once

#include "session/JudgementLog.h"
#include "session/TimingWindows.h"

#include <cstdint>
#include <vector>

class KivSurface;

// The histogram spans the errors a press can be judged by, early and late:
// -BooWindow to BooWindow ms, one bin each.
constexpr int HistogramSpanMs = 2 * BooWindow + 1;
constexpr int HistogramWidth = 320, HistogramHeight = 40;  // pixels
constexpr int LifeGraphWidth = 320, LifeGraphHeight = 32;   // pixels

struct GraphColour {
    uint8_t red, green, blue;
};
constexpr GraphColour GraphGround{24, 24, 32};  // behind both graphs, and the Good and Boo bands
constexpr GraphColour MarvelousBand{28, 72, 88};
constexpr GraphColour PerfectBand{72, 64, 20};
constexpr GraphColour GreatBand{28, 60, 28};
constexpr GraphColour ZeroLine{96, 96, 112};  // the column of an error of 0 ms
constexpr GraphColour HistogramBar{232, 232, 232};
constexpr GraphColour LifeFill{80, 200, 96};
constexpr GraphColour LowLifeFill{208, 64, 48};  // a quarter of the bar or less
constexpr GraphColour PastTheEnd{0, 0, 0};       // a lost round's graph after its end

// The histogram's column of an error in ms (where its bin's middle falls),
// the error held to the span.
int histogramColumn(int32_t errorMs);
// The error in ms at the middle of a column.
int32_t errorAtColumn(int column);
// How much of the pressed judgements falls in each column: a 1-ms bin gives
// each column it overlaps its count times the overlap, a bin being
// HistogramWidth units wide and a column HistogramSpanMs.
std::vector<uint64_t> histogramColumns(const JudgementLog& log);
// Each column's bar in pixels: the fullest column HistogramHeight, any
// other with something in it at least 1.
std::vector<int> histogramHeights(const JudgementLog& log);

// The life each column of the life graph shows, in pixels of
// LifeGraphHeight: the lowest the life was within the column's part of the
// song (songLengthMs long; the last judgement's time when 0), at least 1
// while any life is left; -1 past the end of a round that was lost.
std::vector<int> lifeHeights(const JudgementLog& log, int32_t songLengthMs, bool won);

// Makes into a picture in the screen's format; false when none could be made.
bool drawHistogram(KivSurface& into, const JudgementLog& log);
bool drawLifeGraph(KivSurface& into, const JudgementLog& log, int32_t songLengthMs, bool won);
