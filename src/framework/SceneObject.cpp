/*
 * Supplies the default behaviour of an on-screen object: input, update and animation hooks that
 * subclasses override, plus a frame list with its timer. The renderer asks currentFrame() what to
 * draw and calls advanceFrame() once nextFrameTime is reached. A copied object starts its own
 * timer.
 */
#include "SceneObject.h"

#include "surfaces/KivSurface.h"

#include "platform/Platform.h"

SceneObject::SceneObject() : nextFrameTime(ticks()) {}

// Inside a constructor this call reaches only SceneObject's copyFrom, so a subclass must copy its
// own fields itself.
SceneObject::SceneObject(const SceneObject& other) : nextFrameTime(ticks()) { copyFrom(other); }

SceneObject& SceneObject::operator=(const SceneObject& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

bool SceneObject::advanceFrame() { return true; }
void SceneObject::handleInput(CommandRecord*) {}

void SceneObject::copyFrom(const SceneObject& other) {
    x = other.x;
    y = other.y;
    frameIndex = other.frameIndex;
    width = other.width;
    height = other.height;
    frameDelay = other.frameDelay;
    inputId = other.inputId;
    shown = other.shown;
    screenFixed = other.screenFixed;
    frames = other.frames;
}

void SceneObject::update() {}
StepItem* SceneObject::asItem() { return nullptr; }
void SceneObject::setX(int value) { x = value; }
void SceneObject::setY(int value) { y = value; }

void SceneObject::setPosition(int newX, int newY) {
    x = newX;
    y = newY;
}

void SceneObject::setFrame(int index) {
    frameIndex = index;
    // A delay of 100 set at tick 5000 makes the next step due at 5100.
    nextFrameTime = ticks() + frameDelay;
}

// frameDelay and nextFrameTime keep their values.
void SceneObject::clear() {
    x = y = frameIndex = width = height = 0;
    inputId = 0;
    shown = screenFixed = 0;
    frames.clear();
}

bool SceneObject::addFrame(const Frame& frame) {
    // Frames are added while a scene sets up: the sheet cuts the cell then.
    if (frame.sheet) frame.sheet->addCell(frame.x, frame.y, frame.width, frame.height);
    frames.push_back(frame);
    // The object takes the size of the frame added last.
    width = frame.width;
    height = frame.height;
    return true;
}

const Frame* SceneObject::currentFrame() const {
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) return nullptr;
    return &frames[frameIndex];
}
