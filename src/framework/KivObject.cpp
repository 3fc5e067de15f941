/*
 * Holds a sprite's position, size, flags and list of frames, with default behaviour for subclasses
 * to override. Copies share the sheets their frames point to, but run on their own frame clock.
 */
#include "KivObject.h"

#include "KivSurface.h"

#include "platform/Platform.h"

KivObject::KivObject() : nextFrameTime(ticks()) {}

KivObject::KivObject(const KivObject& other) : nextFrameTime(ticks()) { copyFrom(other); }

KivObject& KivObject::operator=(const KivObject& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

bool KivObject::advanceFrame() { return true; }
void KivObject::handleInput(CommandRecord*) {}

// nextFrameTime is left out: a copied object starts its clock at the current tick, and an assigned
// one keeps the time it had.
void KivObject::copyFrom(const KivObject& other) {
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

void KivObject::update() {}
StepItem* KivObject::asItem() { return nullptr; }
void KivObject::setX(int value) { x = value; }
void KivObject::setY(int value) { y = value; }

void KivObject::setPosition(int newX, int newY) {
    x = newX;
    y = newY;
}

// The new frame gets a full frameDelay from now. The index is not checked here; currentFrame
// returns null for one outside the list.
void KivObject::setFrame(int index) {
    frameIndex = index;
    nextFrameTime = ticks() + frameDelay;
}

void KivObject::clear() {
    x = y = frameIndex = width = height = 0;
    inputId = 0;
    shown = screenFixed = 0;
    frames.clear();
}

bool KivObject::addFrame(const Frame& frame) {
    // Frames are added while a scene sets up: the sheet cuts the cell then.
    if (frame.sheet) frame.sheet->addCell(frame.x, frame.y, frame.width, frame.height);
    frames.push_back(frame);
    // The object takes the size of the frame added last, whichever frame is current.
    width = frame.width;
    height = frame.height;
    return true;
}

const Frame* KivObject::currentFrame() const {
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) return nullptr;
    return &frames[frameIndex];
}
