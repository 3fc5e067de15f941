// Reads the note text of one SM or SSC dance-single chart ("0000" rows in
// measures separated by ",") into the chart's taps, holds, rolls and mines.
#pragma once

#include "BeatTimeline.h"
#include "charts/Chart.h"
#include "charts/SongInfo.h"

#include <memory>
#include <string_view>
#include <vector>

class NoteDataReader {
public:
    // None is owned; all must outlive the reader.
    NoteDataReader(const BeatTimeline& timeline, Chart& chart, ReaderNotes& notes);

    // Appends the steps of notes to the chart, in beat order, then left,
    // down, up, right. A hold or roll is a tap at its head plus the hold
    // item, released by the next "3" of its panel; one never released keeps
    // only its tap. Steps in warps and fake ranges are not played, nor those
    // a negative stop or tempo takes time back over; a hold released there
    // ends where time turned back.
    void read(std::string_view notes);

private:
    // What a panel has open: nothing, a hold of made, or a head that is not played.
    static constexpr long NoHold = -1;
    static constexpr long UnplayedHold = -2;

    void readRow(std::string_view row, double beat);
    void dropOpen(int panel);

    const BeatTimeline& timeline;  // not owned
    BeatTimeline::Cursor cursor;    // this chart's place along it
    Chart& chart;            // not owned
    ReaderNotes& notes;      // not owned
    std::vector<std::unique_ptr<StepSongItem>> made;  // owned until handed to the chart
    long open[4] = {NoHold, NoHold, NoHold, NoHold};
    std::vector<std::string_view> rows;  // the rows of the measure being read
    size_t live = 0;  // items of made not dropped, at most MaxChartItems
};
