#pragma once
#include "framework/KivMain.h"
#include <cstdint>
extern uint16_t SavedMixIndex;
class StepMenuMix : public KivMain {};
