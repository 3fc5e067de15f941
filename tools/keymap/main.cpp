// steplane-keymap FOLDER: writes the standard commands files "commandsgp2x"
// (the game) and "commandsmenugp2x" (the menus) into FOLDER.
// steplane-keymap --keep-learned FOLDER: the same, but leaves a file that
// holds a learned map alone (the build uses this on the game's folder).
// steplane-keymap --learn [GAMEFOLDER]: learns the player's controller and
// writes both commands files under GAMEFOLDER/res.
// steplane-keymap --calibrate [GAMEFOLDER]: measures the audio offset with
// a click track and stores it in GAMEFOLDER/res/settings.
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CalibrateScene.h"
#include "KeymapLearnScene.h"
#include "LearnedMaps.h"
#include "framework/StandardMaps.h"
#include "framework/Scene.h"
#include "app/ProgramEntry.h"
#include "app/StoredFiles.h"

namespace {

// Writes through a scene's own saveCommands, as the game would.
bool save(const std::string& path, const std::vector<CommandRecord>& records) {
    auto* scene = new Scene;
    scene->commands = records;
    const bool ok = scene->saveCommands(path);
    scene->end();
    return ok;
}

// Writes the standard map to path unless keepLearned and path holds a
// learned one, which is then only touched so the build sees it as made.
bool writeStandard(const std::string& path, const std::vector<CommandRecord>& records, bool keepLearned,
                   const std::vector<CommandRecord>& older = {}) {
    const bool learned = holdsLearnedMap(path, records) || (!older.empty() && holdsLearnedMap(path, older));
    if (keepLearned && learned) {
        printf("steplane-keymap: keeping the learned map in %s\n", path.c_str());
        return utime(path.c_str(), nullptr) == 0;
    }
    return save(path, records);
}

int usage() {
    fprintf(stderr,
            "usage: steplane-keymap [--keep-learned] FOLDER\n"
            "       steplane-keymap --learn [GAMEFOLDER]\n"
            "       steplane-keymap --calibrate [GAMEFOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return usage();
    const bool learn = std::strcmp(argv[1], "--learn") == 0;
    const bool calibrate = std::strcmp(argv[1], "--calibrate") == 0;
    if (learn || calibrate) {
        // The game's folder, where res/ is, is the working directory.
        if (argc == 3 && chdir(argv[2]) != 0) {
            fprintf(stderr, "steplane-keymap: no folder %s\n", argv[2]);
            return 1;
        }
        const FirstSceneFactory learnScene = [](Session&) { new KeymapLearnScene; };
        const FirstSceneFactory calibrateScene = [](Session& session) { new CalibrateScene(session); };
        return runProgram(learn ? learnScene : calibrateScene);
    }
    const bool keepLearned = std::strcmp(argv[1], "--keep-learned") == 0;
    if (argc != (keepLearned ? 3 : 2) || argv[argc - 1][0] == '-') return usage();
    const std::string folder = argv[argc - 1];
    tidyStoredFiles(folder);
    if (!writeStandard(folder + "/commandsgp2x", gameCommands(), keepLearned) ||
        !writeStandard(folder + "/commandsmenugp2x", menuCommands(), keepLearned, olderMenuCommands())) {
        fprintf(stderr, "steplane-keymap: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
