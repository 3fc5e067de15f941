/*
 * Keeps the pieces of one hold in step: the head lists the others, each listed piece points back
 * to it, and a state or finish set through one piece reaches them all by way of the head.
 */
#include "StepHold.h"

#include <algorithm>

namespace {
constexpr int BodyCellWidth = 128;
constexpr int CellHeight = 64;
}  // namespace

void StepHold::setBaseFrame(int n) {
    baseFrame = n;
    setFrame(n);
}

void StepHold::setHoldState(int state) {
    StepHold& first = holdHead();
    for (StepHold* piece : first.pieces) piece->setFrame(first.baseFrame + state);
    first.setFrame(first.baseFrame + state);
}

void StepHold::finishHold() {
    StepHold& first = holdHead();
    for (StepHold* piece : first.pieces) piece->finished = 1;
    first.finished = 1;
}

// A piece that has left the list no longer counts; with an empty list the head's own flag decides.
bool StepHold::wholeHoldFinished() {
    const StepHold& first = holdHead();
    if (!first.leads || !first.finished) return false;
    return std::all_of(first.pieces.begin(), first.pieces.end(), [](const StepHold* p) { return p->finished; });
}

void StepHold::setPieces(const std::vector<StepHold*>& list) {
    leads = true;
    pieces = list;
    for (StepHold* piece : pieces) piece->head = this;
}

void StepHold::leaveHold() {
    if (!head) return;
    // Pieces leave in about the order the head lists them from the back.
    std::vector<StepHold*>& list = head->pieces;
    auto found = std::find(list.rbegin(), list.rend(), this);
    // A reverse iterator's base lies one element past it, so the step forward makes base land on
    // the found piece itself.
    if (found != list.rend()) list.erase(std::next(found).base());
    head = nullptr;
}

void StepHold::trimPiece(double width) {
    for (Frame& frame : frames) {
        // The right edge stays put: x 0 trimmed to 32 gives 96, still ending at 128. x must be the
        // untrimmed one.
        frame.x = static_cast<int32_t>((frame.x + BodyCellWidth) - width);
        frame.width = static_cast<int32_t>(width);
        frame.height = CellHeight;
    }
}
