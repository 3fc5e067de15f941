// One piece of a hold (head, body, filler or end). The head knows every
// other piece of its hold; state changes go to all of them at once.
#pragma once

#include "SongMark.h"
#include "charts/ScrollTimeline.h"
#include "framework/StepItem.h"

#include <vector>

// Frame offsets of a piece's state within its direction's block of four.
enum HoldState { HoldIdle = 0, HoldHeld = 1, HoldBroken = 3 };

class StepHold : public StepItem {
public:
    StepHold() {
        kind = KindHoldPiece;
        shown = 1;
    }

    void setBaseFrame(int n);
    void setHoldState(int state);
    void finishHold();
    // Whether the head and every piece of this piece's hold are finished;
    // false for a piece whose head never made it into the scene.
    bool wholeHoldFinished();
    // On the head: remembers the other pieces and makes itself their head.
    void setPieces(const std::vector<StepHold*>& list);
    // Off the head's list, before the piece is removed from the scene.
    void leaveHold();
    // Shows the rightmost width pixels of each 128-pixel body cell.
    void trimPiece(double width);
    // Sets the song times the piece spans and their whole-number forms, and
    // the scroll position it starts at.
    void setTimes(double from, double to, ScrollPosition at = 0) {
        startPosition = at;
        startTime = from;
        endTime = to;
        startMark = SongMark(from);
        endMark = SongMark(to);
    }

    int32_t baseFrame = 0;
    StepHold* head = nullptr;        // not owned; none in the head itself
    std::vector<StepHold*> pieces;   // not owned: the scene's objects; head only
    double startTime = 0;            // song milliseconds
    double endTime = 0;
    SongMark startMark;              // startTime and endTime, for the per-frame questions
    SongMark endMark;
    ScrollPosition startPosition = 0;  // where the piece starts, drawn from there away from the pads
    int32_t direction = 0;
    uint8_t finished = 0;
    // Rolls: every piece is marked; the head alone keeps the roll's end
    // and the song time of the last press that kept it going.
    bool roll = false;
    SongMark rollEnd;
    double lastPress = 0;
    bool leads = false;              // the head of its hold

private:
    StepHold& holdHead() { return head ? *head : *this; }
};
