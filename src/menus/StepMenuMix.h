#pragma once
#include "framework/KivMain.h"
class StepMenuMix : public KivMain {};
