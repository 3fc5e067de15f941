/*
 * Repairs what an interrupted save left in one folder. The half-done replacement of the two
 * commands files is settled first, and only then are leftover temporaries swept up, as the sweep
 * covers those files and their marker too.
 */
#include "StoredFiles.h"

#include "framework/CommandRecord.h"
#include "library/Options.h"
#include "library/Scores.h"
#include "library/Settings.h"
#include "library/SongLibrary.h"
#include "storage/AtomicFile.h"
#include "platform/Platform.h"

#include <vector>

void tidyStoredFiles(const std::string& folder) {
    // Only the file name of each path is kept, so the same files can be tidied in another folder.
    const auto inFolder = [&](const char* path) { return folder + "/" + fileNameOf(path); };
    const std::string game = inFolder(GameCommandsPath), menu = inFolder(MenuCommandsPath);
    const std::string pair = inFolder(CommandsPairPath);
    switch (finishReplacements(pair, {game, menu})) {
    case PendingSet::None: break;
    case PendingSet::Finished:
        logf("%s and %s: finished the replacement a crash interrupted\n", game.c_str(), menu.c_str());
        break;
    case PendingSet::Discarded:
        logf("%s is not a marker of ours: the commands files are left as they are\n", pair.c_str());
        break;
    // A failure here is only logged: the sweep below still runs and start-up goes on.
    case PendingSet::Failed:
        logf("%s and %s: could not finish the replacement a crash interrupted; tried again at the "
             "next start\n",
             game.c_str(), menu.c_str());
        break;
    }
    const size_t removed = removeLeftoverTemporaries(
        {inFolder(OptionsPath), inFolder(SettingsPath), inFolder(ScoresPath), game, menu, pair});
    if (removed > 0) {
        logf("removed %zu temporary file%s that a crash left beside the stored files in %s\n", removed,
             removed == 1 ? "" : "s", folder.c_str());
    }
}
