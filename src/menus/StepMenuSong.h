#pragma once
#include "framework/KivMain.h"
#include <cstdint>
#include <string>
extern std::string ChosenMix;
extern uint16_t SavedSongIndex;
extern uint8_t ChosenDifficulty;
class StepMenuSong : public KivMain {
public:
    explicit StepMenuSong(const std::string& mixName) : mixPath("songs/" + mixName + "/") {}
    std::string mixPath;
};
