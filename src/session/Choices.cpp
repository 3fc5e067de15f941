#include "Choices.h"

std::string ChosenMix;
uint16_t SavedSongIndex = 0;
uint8_t ChosenDifficulty = 1;
SongInfo SongToPlay;
