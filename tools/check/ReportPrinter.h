// steplane-check's two forms of a report: lines for people, JSON for scripts.
#pragma once

#include "PackReport.h"

#include <cstdio>

void printText(const PackReport& report, FILE* out);
void printJson(const PackReport& report, FILE* out);
