// The handheld is started by its launcher with no arguments to read.
#include "PresentationOptions.h"

bool addPresentationOptions(CommandLine&) { return false; }
