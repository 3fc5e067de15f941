// steplane-check's two forms of a report: lines for people, JSON for scripts.
#pragma once

#include "PackReport.h"

#include <cstdio>

// utf8 is false for a terminal that does not show UTF-8: titles and names
// are then printed in Latin-1, as the game's font draws them.
void printText(const PackReport& report, FILE* out, bool utf8 = true);
void printJson(const PackReport& report, FILE* out);
