// Spawning a hold: its pieces as HoldTiling lays them out, each with its
// song times and the scroll position it starts at.
#include "StepGame.h"

#include "HoldTiling.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gameplay;

namespace {
constexpr int BodyCellWidth = 128;
}  // namespace

void StepGame::spawnHold(StepSongItem* item) {
    const int direction = item->getDirection();
    if (direction < DirectionLeft || direction > DirectionRight) return;
    auto* hold = static_cast<StepSongHold*>(item);
    const double start = hold->getTime();
    if (!std::isfinite(start)) return;
    const double end = std::max(start, hold->getEndTime());
    const HoldLine line = holdLine(*hold, speed, timeline != nullptr, session.songToPlay.bpm, std::abs(speedFactor));
    // A point of the line as a song time (the hold's own at its ends) and a
    // scroll position: that of its beat, or where the song stands at its time.
    ScrollTimeline::Cursor along;
    const auto timeAt = [&](double at) {
        if (at <= line.from) return start;
        if (at >= line.to) return end;
        return line.beats ? std::clamp(timeline->timeOf(at), start, end) : at;
    };
    const auto positionAt = [&](double at) -> ScrollPosition {
        if (!timeline) return 0;
        return line.beats ? timeline->positionOf(at) : timeline->at(timeAt(at), along).position;
    };

    // The object list counts in 16 bits, and one hold must not fill the
    // memory or the frame: a hold longer than ten minutes, or with more
    // body pieces than fit in the list beside its end, filler and head, is
    // cut to the pieces nearest its head and ends after the last of them.
    // The head comes first: whenever there is room for one piece, it exists.
    const size_t room = UINT16_MAX - objectCount();
    if (room == 0) return;
    const HoldTiling tiling = tileHold(line, room >= 3 ? static_cast<double>(room - 3) : 0.0);
    const bool withEnd = room >= 2;
    const bool withFiller = tiling.hasFiller() && room >= 3;
    if (tiling.cut || !withEnd || (tiling.hasFiller() && !withFiller)) {
        logf("hold cut to %zu pieces\n", 1 + (withEnd ? 1 : 0) + (withFiller ? 1 : 0) + tiling.bodyStarts.size());
    }

    // Every piece is complete before it goes into the list; one the list
    // refuses is gone and is never touched again.
    std::vector<StepHold*> pieces;
    auto piece = [&](const StepHold& prototype, double since, double until, int32_t layer,
                     double trimmedWidth = -1) -> StepHold* {
        auto* each = new StepHold(prototype);
        each->setTimes(timeAt(since), timeAt(until), positionAt(since));
        each->direction = direction;
        each->setY(LaneY[direction]);
        each->setBaseFrame(4 * (direction - 1));
        each->finished = 0;
        if (trimmedWidth >= 0) each->trimPiece(trimmedWidth);
        return addObject(each, layer) ? each : nullptr;
    };
    auto keep = [&](StepHold* each) {
        if (each) pieces.push_back(each);
    };
    const bool roll = static_cast<StepSongHold*>(item)->roll;
    const StepHold& body = roll ? rollBody : holdBody;
    const StepHold& tail = roll ? rollEnd : holdEnd;
    for (double c : tiling.bodyStarts) keep(piece(body, c, c + 2 * line.cell, HoldLayer));
    if (withEnd) keep(piece(tail, tiling.last, tiling.last, HoldLayer));
    if (withFiller) {
        const double width = std::min<double>(BodyCellWidth, (tiling.fillerEnd - tiling.fillerStart) / line.cell * CellSize);
        keep(piece(body, tiling.fillerStart, tiling.fillerEnd, HoldLayer, width));
    }
    StepHold* first = piece(holdHead, line.from, line.from, ArrowLayer);
    if (!first) return;
    first->setPieces(pieces);
    if (!roll) return;
    for (StepHold* each : pieces) each->roll = true;
    first->roll = true;
    first->rollEnd = SongMark(timeAt(tiling.last));
    // The head's own press starts the roll.
    first->lastPress = start;
}
