#include "Session.h"

#include "library/Settings.h"
#include "platform/Platform.h"

void Session::readStored() {
    readSettings(options);
    scores.read();
    // After readSettings, which would otherwise put the file's offset over the argument's.
    if (!offsetArgument) return;
    options.audioOffsetMs = *offsetArgument;
    logf("offset=%d (--offset)\n", options.audioOffsetMs);
}
