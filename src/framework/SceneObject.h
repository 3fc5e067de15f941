// The on-screen object: position, frames cut from sheets, an animation
// timer, a size, an input id and the two display flags.
#pragma once

#include "Frame.h"

#include <cstdint>
#include <vector>

struct CommandRecord;
class StepItem;

class SceneObject {
public:
    SceneObject();
    SceneObject(const SceneObject& other);
    SceneObject& operator=(const SceneObject& other);
    virtual ~SceneObject() = default;

    // Called by the render pass when the frame timer is due; true moves the timer on.
    virtual bool advanceFrame();
    // A held command whose target is this object's inputId.
    virtual void handleInput(CommandRecord* command);
    // Copies everything but nextFrameTime (and a StepItem's kind).
    virtual void copyFrom(const SceneObject& other);
    // Once per frame, after the object's commands.
    virtual void update();
    virtual void setX(int value);
    virtual void setY(int value);
    virtual void setPosition(int newX, int newY);
    // Shows frame index and restarts the frame timer.
    virtual void setFrame(int index);
    // The object as a StepItem, or nullptr when it is none: a scene's
    // per-frame passes tell its objects apart by kind without a cast.
    virtual StepItem* asItem();

    void clear();
    bool addFrame(const Frame& frame);
    // The frame to draw, or nullptr when frameIndex lies outside frames.
    const Frame* currentFrame() const;

    int32_t x = 0;
    int32_t y = 0;
    int32_t frameIndex = 0;
    std::vector<Frame> frames;  // owned
    uint32_t nextFrameTime = 0;
    uint16_t frameDelay = 0;    // milliseconds; 0 = no animation
    int32_t width = 0;
    int32_t height = 0;
    uint16_t inputId = 0;
    uint8_t shown = 0;
    uint8_t screenFixed = 0;
};
