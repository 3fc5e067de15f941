// Spawning a hold: its pieces tile it from the end backward in two-beat
// body pieces, with a trimmed filler, an end piece and a head.
#include "StepGame.h"

#include "platform/Platform.h"
#include "songs/SongLibrary.h"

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
    const double start = item->getTime();
    // A hold never closed (or closed before it starts) is played with length zero.
    const double end = std::max(start, static_cast<StepSongHold*>(item)->getEndTime());
    const double beat = 60000 / SongToPlay.bpm;

    // The object list counts in 16 bits: a hold that would overflow it is
    // cut to the pieces that fit, keeping those nearest its head.
    const size_t room = UINT16_MAX - objectCount();
    if (room < 2) return;
    const double bodyRoom = (end - start - beat / 2) / (2 * beat);
    std::vector<double> bodyStarts;
    if (bodyRoom < static_cast<double>(room)) {
        for (double c = end - 2 * beat; c > start + beat / 2; c -= 2 * beat) bodyStarts.push_back(c);
    } else {
        // Too long to tile: the earliest pieces, counted from the end as the tiling does.
        const double count = std::ceil(bodyRoom) - 1;
        for (size_t k = 0; k + 3 <= room; ++k) bodyStarts.push_back(end - 2 * beat * (count - k));
        std::reverse(bodyStarts.begin(), bodyStarts.end());
        logf("hold cut to %zu pieces\n", bodyStarts.size() + 2);
    }
    // The filler bridges the stretch from half a beat after the head to the
    // earliest body piece (or to the end when there is none), in time and
    // in pixels; an empty stretch has no filler.
    const double fillerStart = start + beat / 2;
    const double fillerEnd = bodyStarts.empty() ? end : bodyStarts.back();
    const bool withFiller = fillerEnd > fillerStart && bodyStarts.size() + 3 <= room;

    std::vector<StepHold*> pieces;
    auto piece = [&](const StepHold& prototype, double from, double to, int32_t layer) {
        auto* made = new StepHold(prototype);
        made->startTime = from;
        made->endTime = to;
        made->direction = direction;
        made->setY(LaneY[direction]);
        made->setBaseFrame(4 * (direction - 1));
        made->finished = 0;
        addObject(made, layer);
        return made;
    };
    for (double c : bodyStarts) pieces.push_back(piece(holdBody, c, c + 2 * beat, HoldLayer));
    pieces.push_back(piece(holdEnd, end, end, HoldLayer));
    if (withFiller) {
        StepHold* bridge = piece(holdBody, fillerStart, fillerEnd, HoldLayer);
        bridge->trimPiece(std::min<double>(BodyCellWidth, (fillerEnd - fillerStart) * pixelsPerMs));
        pieces.push_back(bridge);
    }
    StepHold* first = piece(holdHead, start, start, ArrowLayer);
    first->setPieces(pieces);
}
