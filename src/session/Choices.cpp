/*
 * Holds the globals' definitions and their values before a menu sets them.
 */
#include "Choices.h"

std::string ChosenMix;
uint16_t SavedSongIndex = 0;
ChartId ChosenDifficulty = Basic;
SongInfo SongToPlay;
