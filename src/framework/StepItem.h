// Base of the game's objects: a SceneObject with a type tag.
#pragma once

#include "SceneObject.h"

// Values of StepItem::kind.
enum StepItemKind : uint16_t {
    KindPicture = 0,
    KindPad = 1,
    KindArrow = 2,
    KindLifeBar = 3,
    KindHoldPiece = 5,
    KindComment = 7,
    KindMine = 8,
    KindFlash = 9,
};

class StepItem : public SceneObject {
public:
    StepItem() = default;
    // Copies the object and, unlike copyFrom, the kind as well.
    StepItem(const StepItem& other) : SceneObject(other), kind(other.kind) {}
    StepItem& operator=(const StepItem&) = default;
    ~StepItem() override = default;
    StepItem* asItem() override { return this; }

    uint16_t kind = KindPicture;
};
