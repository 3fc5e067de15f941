/*
 * Turns the note rows of one chart into timed items, measure by measure. read splits the text and
 * gives each row its beat; readRow asks the timeline for the time and builds taps, holds and
 * mines. Taps and holds wait in made until the text ends, because an open hold can still be
 * dropped, while mines go straight to the chart. open links a head to its later release, so rows
 * must come in beat order.
 */
#include "NoteDataReader.h"

#include "steptext/SimfileTags.h"

#include <algorithm>
#include <cmath>

NoteDataReader::NoteDataReader(const BeatTimeline& timeline, Chart& chart, ReaderNotes& notes)
    : timeline(timeline), chart(chart), notes(notes) {}

// The slot is emptied, not erased, so that the indices other panels keep in open still point at
// their holds. The head's tap has its own slot and stays, so live falls by one only.
void NoteDataReader::dropOpen(int panel) {
    if (open[panel] >= 0) {
        made[static_cast<size_t>(open[panel])].reset();
        --live;
        ++notes.unclosedHolds;
    }
    open[panel] = NoHold;
}

void NoteDataReader::readRow(std::string_view row, double beat) {
    // Most rows are empty: they cost no timing at all.
    if (row.find_first_not_of('0') == std::string_view::npos) return;
    bool timed = false, played = false, passed = false;
    BeatTimeline::Step step{};
    double time = 0;
    // Times the row at most once, and only when a character needs it: "L000" asks for no time.
    auto when = [&]() {
        if (!timed) {
            step = timeline.stepAt(beat, cursor);
            time = step.time;
            passed = std::isfinite(time) && step.passed();
            played = std::isfinite(time) && !step.warped && !step.faked && !passed;
            timed = true;
        }
    };
    for (int panel = 0; panel < 4; ++panel) {
        // A row shorter than four characters counts as padded with 0; characters past the fourth
        // are not read.
        const char c = static_cast<size_t>(panel) < row.size() ? row[static_cast<size_t>(panel)] : '0';
        const int direction = DirectionLeft + panel;
        switch (c) {
        case '0': break;
        case '1':
        case '2':
        case '4': {
            when();
            if (c != '1') {
                // A new head takes the panel over from a hold still open on it.
                dropOpen(panel);
                if (!played) open[panel] = UnplayedHold;
            }
            if (!played) {
                if (passed && !step.warped && !step.faked && step.reversal) {
                    ++notes.passedSteps[{step.reversal->beat, step.reversal->tempo}];
                }
                break;
            }
            // A hold is its tap and its body: both fit under the cap, or neither is made.
            if (live + (c == '1' ? 1 : 2) > MaxChartItems) {
                ++notes.droppedSteps;
                // The mark is negative, so the panel's next 3 ends no hold and dropOpen counts
                // none as unclosed.
                if (c != '1') open[panel] = UnplayedHold;
                break;
            }
            live += c == '1' ? 1 : 2;
            auto tap = std::make_unique<StepSongArrow>();
            tap->setDirection(direction);
            tap->setTime(time);
            tap->setBeat(beat);
            made.push_back(std::move(tap));
            if (c == '1') break;
            auto hold = std::make_unique<StepSongHold>();
            hold->setDirection(direction);
            hold->setTime(time);
            hold->setBeat(beat);
            hold->roll = c == '4';
            // Taken before the push, so the size is the index the hold is about to get.
            open[panel] = static_cast<long>(made.size());
            made.push_back(std::move(hold));
            break;
        }
        case '3':
            if (open[panel] >= 0) {
                when();
                auto* hold = static_cast<StepSongHold*>(made[static_cast<size_t>(open[panel])].get());
                // Released where time ran back: the hold ends at the latest time passed.
                hold->setEndTime(std::isfinite(time) ? std::max(time, step.latest) : hold->getTime());
                hold->setEndBeat(beat);
            }
            open[panel] = NoHold;
            break;
        case 'M':
            when();
            if (!played) break;
            // Mines have a cap of their own and do not count in live.
            if (chart.mines.size() >= MaxChartItems) {
                ++notes.droppedSteps;
            } else {
                chart.mines.push_back({direction, time, beat});
            }
            break;
        case 'L': ++notes.lifts; break;
        case 'F': ++notes.fakes; break;
        case 'K': ++notes.keysounds; break;
        default: break;
        }
    }
}

void NoteDataReader::read(std::string_view text) {
    double measure = 0;
    for (;;) {
        const size_t comma = text.find(',');
        const std::string_view body = text.substr(0, comma);
        rows.clear();
        for (size_t start = 0; start <= body.size();) {
            const size_t end = std::min(body.find('\n', start), body.size());
            const std::string_view row = trimmed(body.substr(start, end - start));
            if (!row.empty()) rows.push_back(row);
            start = end + 1;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            // Rows share a measure's four beats evenly: row 3 of 8 in measure 2, both counted from
            // 0, lies at 8 + 1.5 = 9.5. A measure without rows skips this loop, so nothing is
            // divided by zero, yet it still takes its four beats.
            readRow(rows[r], 4 * measure + 4.0 * static_cast<double>(r) / static_cast<double>(rows.size()));
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        ++measure;
    }
    // Must come before the hand-over below, while made still owns the holds that were never
    // released.
    for (int panel = 0; panel < 4; ++panel) dropOpen(panel);
    for (auto& item : made) {
        if (item) chart.items.push_back(item.release());
    }
    made.clear();
    live = 0;
}
