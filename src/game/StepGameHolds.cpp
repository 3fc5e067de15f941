// Spawning a hold: its pieces tile it from the end backward in two-beat
// body pieces, with a trimmed filler, an end piece and a head.
#include "StepGame.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gameplay;

namespace {
constexpr int BodyCellWidth = 128;
// A hold is cut to the body pieces that cover at most this much song time.
constexpr double LongestHoldMs = 10 * 60 * 1000;
}  // namespace

void StepGame::spawnHold(StepSongItem* item) {
    const int direction = item->getDirection();
    if (direction < DirectionLeft || direction > DirectionRight) return;
    const double start = item->getTime();
    if (!std::isfinite(start)) return;
    // A hold never closed (or closed before it starts) is played with length zero.
    const double end = std::max(start, static_cast<StepSongHold*>(item)->getEndTime());
    // Pieces tile the hold in pixels: at a faster speed each covers less song time.
    const double beat = 60000 / session.songToPlay.bpm / speedMultiple;
    const double bodyLength = 2 * beat;

    // The object list counts in 16 bits, and one hold must not fill the
    // memory or the frame: a hold longer than ten minutes, or with more
    // body pieces than fit in the list beside its end, filler and head, is
    // cut to the pieces nearest its head and ends after the last of them.
    // The head comes first: whenever there is room for one piece, it exists.
    const size_t room = UINT16_MAX - objectCount();
    if (room == 0) return;
    const double bodyRoom = room >= 3 ? static_cast<double>(room - 3) : 0.0;
    const double wholeBodies = std::ceil((end - start - beat / 2) / bodyLength) - 1;
    const bool cut = !(end - start <= LongestHoldMs && wholeBodies <= bodyRoom);
    double holdEndTime = end;
    std::vector<double> bodyStarts;  // latest first, as the tiling goes
    if (!cut) {
        for (double c = end - bodyLength; c > start + beat / 2 && bodyStarts.size() < bodyRoom;
             c -= bodyLength) {
            bodyStarts.push_back(c);
        }
    } else {
        // Where the tiling from the end would put its earliest piece: just
        // over half a beat after the head.
        double offset = std::fmod(end - start - beat / 2, bodyLength);
        if (!(offset > 0)) offset = bodyLength;
        const double earliest = start + beat / 2 + offset;
        const double fitting = std::floor((start + LongestHoldMs - earliest) / bodyLength);
        const size_t kept = fitting > 0 ? static_cast<size_t>(std::min(fitting, bodyRoom)) : 0;
        for (size_t k = kept; k-- > 0;) bodyStarts.push_back(earliest + bodyLength * static_cast<double>(k));
        holdEndTime = kept > 0 ? earliest + bodyLength * static_cast<double>(kept)
                               : std::min(earliest, start + LongestHoldMs);
    }
    // The filler bridges the stretch from half a beat after the head to the
    // earliest body piece (or to the end when there is none), in time and
    // in pixels; an empty stretch has no filler.
    const double fillerStart = start + beat / 2;
    const double fillerEnd = bodyStarts.empty() ? holdEndTime : bodyStarts.back();
    const bool withEnd = room >= 2;
    const bool withFiller = fillerEnd > fillerStart && room >= 3;
    if (cut || !withEnd || (fillerEnd > fillerStart && !withFiller)) {
        logf("hold cut to %zu pieces\n", 1 + (withEnd ? 1 : 0) + (withFiller ? 1 : 0) + bodyStarts.size());
    }

    // Every piece is complete before it goes into the list; one the list
    // refuses is gone and is never touched again.
    std::vector<StepHold*> pieces;
    auto piece = [&](const StepHold& prototype, double from, double to, int32_t layer,
                     double trimmedWidth = -1) -> StepHold* {
        auto* each = new StepHold(prototype);
        each->setTimes(from, to);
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
    for (double c : bodyStarts) keep(piece(body, c, c + bodyLength, HoldLayer));
    if (withEnd) keep(piece(tail, holdEndTime, holdEndTime, HoldLayer));
    if (withFiller) {
        const double width = std::min<double>(BodyCellWidth, (fillerEnd - fillerStart) * pixelsPerMs);
        keep(piece(body, fillerStart, fillerEnd, HoldLayer, width));
    }
    StepHold* first = piece(holdHead, start, start, ArrowLayer);
    if (!first) return;
    first->setPieces(pieces);
    if (!roll) return;
    for (StepHold* each : pieces) each->roll = true;
    first->roll = true;
    first->rollEnd = SongMark(holdEndTime);
    // The head's own press starts the roll.
    first->lastPress = start;
}
