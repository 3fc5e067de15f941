// Chart items: taps and holds with their panel, time and beat.
#pragma once

#include <cstdint>

// The panel of a step.
enum Direction : int32_t { DirectionLeft = 1, DirectionDown = 2, DirectionUp = 3, DirectionRight = 4 };

// The kinds of single-player chart, in the field's order: BASIC to
// SMANIAC (Easy to Challenge in an SM or SSC file, the four of a DWI file)
// between Beginner and the Edits.
enum Difficulty : uint8_t { Beginner = 0, Basic = 1, Another = 2, Maniac = 3, SManiac = 4, Edit = 5 };
// BASIC to SMANIAC: the difficulties of a DWI file.
constexpr int DifficultyCount = 4;

// Values of StepSongItem::kind.
constexpr uint16_t ItemTap = 2;
constexpr uint16_t ItemHold = 4;

class StepSongItem {
public:
    virtual ~StepSongItem() = default;
    virtual void reset();
    virtual void setTime(double milliseconds) { time = milliseconds; }
    virtual double getTime() { return time; }
    virtual void setBeat(double beats) { beat = beats; }
    virtual double getBeat() { return beat; }
    virtual void setDirection(int panel) { direction = panel; }
    virtual int getDirection() { return direction; }
    // A new item of the same class with every field copied; the caller owns it.
    virtual StepSongItem* clone() = 0;

    int32_t direction = 0;
    double time = 0;  // milliseconds on the song's timeline
    double beat = 0;  // beats from the chart's first step position
    uint16_t kind;

protected:
    explicit StepSongItem(uint16_t kind) : kind(kind) {}
};

class StepSongArrow : public StepSongItem {
public:
    StepSongArrow() : StepSongItem(ItemTap) {}
    StepSongItem* clone() override { return new StepSongArrow(*this); }
};

class StepSongHold : public StepSongItem {
public:
    StepSongHold() : StepSongItem(ItemHold) {}
    void reset() override;
    StepSongItem* clone() override { return new StepSongHold(*this); }
    void setEndTime(double milliseconds) { endTime = milliseconds; }
    double getEndTime() const { return endTime; }
    void setBeat(double beats) override { beat = endBeat = beats; }
    void setEndBeat(double beats) { endBeat = beats; }

    double endTime = 0;  // 0 until the reader finds the release
    double endBeat = 0;  // the release's beat; the head's until the reader finds it
    bool roll = false;   // an SM or SSC roll: pressed anew at least every 350 ms to its end
};

// Whether an item is a roll (an SM or SSC hold pressed anew to its end).
inline bool isRoll(const StepSongItem* item) {
    return item->kind == ItemHold && static_cast<const StepSongHold*>(item)->roll;
}
