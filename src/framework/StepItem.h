// Base of the game's objects: a KivObject with a type tag.
#pragma once

#include "KivObject.h"

// Values of StepItem::kind.
enum StepItemKind : uint16_t {
    KindPicture = 0,
    KindPad = 1,
    KindArrow = 2,
    KindLifeBar = 3,
    KindHoldPiece = 5,
    KindComment = 7,
};

class StepItem : public KivObject {
public:
    StepItem() = default;
    // Copies the object and, unlike copyFrom, the kind as well.
    StepItem(const StepItem& other) : KivObject(other), kind(other.kind) {}
    StepItem& operator=(const StepItem&) = default;
    ~StepItem() override = default;
    StepItem* asItem() override { return this; }

    uint16_t kind = KindPicture;
};
