// steplane-keymap FOLDER: writes the standard commands files "commandsgp2x"
// (the game) and "commandsmenugp2x" (the menus) into FOLDER.
#include "StandardMaps.h"
#include "framework/KivMain.h"

#include <cstdio>
#include <string>

namespace {

// Writes through a scene's own saveCommands, as the game would.
bool save(const std::string& path, const std::vector<CommandRecord>& records) {
    auto* scene = new KivMain;
    scene->commands = records;
    const bool ok = scene->saveCommands(path);
    scene->end();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: steplane-keymap FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!save(folder + "/commandsgp2x", gameCommands()) ||
        !save(folder + "/commandsmenugp2x", menuCommands())) {
        fprintf(stderr, "steplane-keymap: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
