/*
 * Defines the menu choices that outlast the scene that made them.
 */
#include "StepMenuMix.h"
#include "StepMenuSong.h"
std::string ChosenMix;
uint16_t SavedSongIndex = 0;
uint8_t ChosenDifficulty = 1;
uint16_t SavedMixIndex = 0;
