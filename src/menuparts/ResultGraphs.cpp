/*
 * Turns a round's judgement log into two pictures, one pixel column at a time. For the histogram,
 * errors are counted in bins, the bins are shared out over the columns and the columns are scaled
 * to bar heights; for the life graph, the log is replayed in order across the width. The draw
 * functions first make the ground and give up if that fails, then paint over it, so later fills
 * cover earlier ones.
 */
#include "ResultGraphs.h"

#include "surfaces/KivSurface.h"

#include <algorithm>

namespace {

// A bin is HistogramWidth units wide and a column HistogramSpanMs: both
// span HistogramWidth * HistogramSpanMs units, so that every bin is shared
// out whole, however the two widths divide.
constexpr int64_t BinUnits = HistogramWidth;
constexpr int64_t ColumnUnits = HistogramSpanMs;

// Index of an error's bin: -BooWindow gives 0, 0 gives BooWindow, and errors past either end are
// counted in the outermost bins, so the index stays below HistogramSpanMs.
int binOf(int32_t errorMs) { return std::clamp<int32_t>(errorMs, -BooWindow, BooWindow) + BooWindow; }

const GraphColour& bandAt(int column) {
    const int32_t error = errorAtColumn(column);
    const int32_t distance = error < 0 ? -error : error;
    if (distance <= MarvelousWindow) return MarvelousBand;
    if (distance <= PerfectWindow) return PerfectBand;
    if (distance <= GreatWindow) return GreatBand;
    return GraphGround;
}

void fill(KivSurface& into, int x, int y, int width, int height, const GraphColour& colour) {
    into.fillRect(x, y, width, height, colour.red, colour.green, colour.blue);
}

bool makeGround(KivSurface& into, int width, int height) {
    // createFilled takes blue, green, red, the reverse of fillRect's order in fill.
    into.createFilled(static_cast<uint16_t>(width), static_cast<uint16_t>(height), GraphGround.blue,
                      GraphGround.green, GraphGround.red);
    return into.surface != nullptr;
}

// When a judgement moved the life: its press, else its step.
int32_t judgedAt(const JudgementEntry& entry) { return entry.pressed() ? entry.pressMs : entry.stepMs; }

}  // namespace

int histogramColumn(int32_t errorMs) {
    // An error of 0 lands in column 160 whatever BooWindow is: its bin's middle is 160 *
    // HistogramSpanMs units.
    const int64_t middle = binOf(errorMs) * BinUnits + BinUnits / 2;
    return static_cast<int>(middle / ColumnUnits);
}

int32_t errorAtColumn(int column) {
    const int64_t middle = static_cast<int64_t>(std::clamp(column, 0, HistogramWidth - 1)) * ColumnUnits + ColumnUnits / 2;
    return static_cast<int32_t>(middle / BinUnits) - BooWindow;
}

std::vector<uint64_t> histogramColumns(const JudgementLog& log) {
    std::vector<uint32_t> bins(HistogramSpanMs, 0);
    for (const JudgementEntry& entry : log.entries()) {
        if (entry.pressed()) ++bins[static_cast<size_t>(binOf(entry.errorMs))];
    }
    std::vector<uint64_t> columns(HistogramWidth, 0);
    for (int bin = 0; bin < HistogramSpanMs; ++bin) {
        if (bins[static_cast<size_t>(bin)] == 0) continue;
        const int64_t start = bin * BinUnits, end = start + BinUnits;
        // Starts at the column holding the bin's first unit and goes on while columns begin before
        // its end. One bin's overlaps add up to BinUnits, so a press weighs 320 in total wherever
        // it falls.
        for (int64_t column = start / ColumnUnits; column * ColumnUnits < end; ++column) {
            const int64_t overlap = std::min(end, (column + 1) * ColumnUnits) - std::max(start, column * ColumnUnits);
            columns[static_cast<size_t>(column)] += bins[static_cast<size_t>(bin)] * static_cast<uint64_t>(overlap);
        }
    }
    return columns;
}

std::vector<int> histogramHeights(const JudgementLog& log) {
    const std::vector<uint64_t> columns = histogramColumns(log);
    const uint64_t fullest = *std::max_element(columns.begin(), columns.end());
    std::vector<int> heights(columns.size(), 0);
    if (fullest == 0) return heights;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c] == 0) continue;
        // With the fullest at 1000, a column of 10 gives 10 * 40 / 1000 = 0 and is raised to 1, so
        // that rare errors stay visible.
        heights[c] = std::max(1, static_cast<int>(columns[c] * HistogramHeight / fullest));
    }
    return heights;
}

std::vector<int> lifeHeights(const JudgementLog& log, int32_t songLengthMs, bool won) {
    const std::vector<JudgementEntry>& entries = log.entries();
    int64_t length = songLengthMs;
    // One past the last judgement, so that its time is still inside the length; at least 1, since
    // length divides below.
    if (length <= 0) length = entries.empty() ? 1 : std::max<int64_t>(1, int64_t{judgedAt(entries.back())} + 1);
    const auto pixels = [&](int32_t life) {
        if (log.fullLife() <= 0 || life <= 0) return 0;
        const int64_t height = int64_t{life} * LifeGraphHeight / log.fullLife();
        return static_cast<int>(std::clamp<int64_t>(height, 1, LifeGraphHeight));
    };
    std::vector<int> heights(LifeGraphWidth, -1);
    int32_t life = log.startLife();
    int lastColumn = 0;
    size_t next = 0;
    for (int column = 0; column < LifeGraphWidth; ++column) {
        // Starts from the life carried in, so a column without judgements repeats it and one that
        // only gains shows the life it began with.
        int32_t lowest = life;
        // Judged out of time order (a miss is logged after its window), an
        // entry never goes back before the column of the one logged before it.
        while (next < entries.size()) {
            const int64_t at = std::clamp<int64_t>(judgedAt(entries[next]), 0, length - 1);
            // In a 64000 ms song a column is 200 ms: a judgement at 1000 goes to column 5, and one
            // at 900 logged after it also to 5.
            const int entryColumn = std::max(lastColumn, static_cast<int>(at * LifeGraphWidth / length));
            if (entryColumn > column) break;
            lastColumn = entryColumn;
            life = entries[next++].life;
            lowest = std::min(lowest, life);
        }
        // A lost round ends at its last judgement.
        if (!won && next == entries.size() && column > lastColumn) break;
        heights[static_cast<size_t>(column)] = pixels(lowest);
    }
    // Columns still at -1 lie after a lost round's last judgement; a lost round with an empty log
    // fills column 0 only.
    return heights;
}

bool drawHistogram(KivSurface& into, const JudgementLog& log) {
    if (!makeGround(into, HistogramWidth, HistogramHeight)) return false;
    for (int column = 0; column < HistogramWidth; ++column) fill(into, column, 0, 1, HistogramHeight, bandAt(column));
    // Painted after the bands and before the bars, so that a bar covers the line's lower part.
    fill(into, histogramColumn(0), 0, 1, HistogramHeight, ZeroLine);
    const std::vector<int> heights = histogramHeights(log);
    for (int column = 0; column < HistogramWidth; ++column) {
        const int height = heights[static_cast<size_t>(column)];
        fill(into, column, HistogramHeight - height, 1, height, HistogramBar);
    }
    return true;
}

bool drawLifeGraph(KivSurface& into, const JudgementLog& log, int32_t songLengthMs, bool won) {
    if (!makeGround(into, LifeGraphWidth, LifeGraphHeight)) return false;
    const std::vector<int> heights = lifeHeights(log, songLengthMs, won);
    for (int column = 0; column < LifeGraphWidth; ++column) {
        const int height = heights[static_cast<size_t>(column)];
        if (height < 0) {
            fill(into, column, 0, 1, LifeGraphHeight, PastTheEnd);
            continue;
        }
        const GraphColour& colour = height * 4 <= LifeGraphHeight ? LowLifeFill : LifeFill;
        fill(into, column, LifeGraphHeight - height, 1, height, colour);
    }
    return true;
}
