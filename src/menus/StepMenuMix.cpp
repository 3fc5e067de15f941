#include "StepMenuMix.h"

#include "text/FontText.h"
#include "session/SceneMakers.h"
#include "library/Options.h"
#include "library/SongLibrary.h"

#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr const char* SongsFolder = "./songs";
constexpr int MixColumnX = 160;
constexpr int FirstMixY = 12;
constexpr int MixRowHeight = 12;
// Where an empty list says why, a row each.
constexpr int WhyY = 100;

}  // namespace

bool StepMenuMix::init() {
    if (!StepMenu::init()) return false;
    // Only folders are mixes: a stray readme beside them is no entry.
    std::vector<std::string> names;
    const bool listed = listDirectory(names, SongsFolder, "");
    for (const std::string& name : names) {
        if (isFolder(std::string(SongsFolder) + "/" + name)) mixNames.push_back(name);
    }
    if (mixNames.empty()) {
        // A black screen would say nothing: what the checker would say, on the screen and the console.
        std::vector<SceneObject*> said;
        std::string line;
        int y = WhyY;
        for (const std::string& row : whyNoMix(SongsFolder, listed)) {
            font.drawText(row, MixColumnX, y, AlignCentre, 0, &said, 1);
            line += (line.empty() ? "" : " ") + row;
            y += MixRowHeight;
        }
        logf("%s\n", line.c_str());
    }
    // Entries are counted in 16 bits; a folder of more names lists the first 65535.
    const size_t count = std::min<size_t>(mixNames.size(), UINT16_MAX);
    for (size_t i = 0; i < count; ++i) {
        addEntry(static_cast<uint32_t>(i), fittedRow(mixNames[i]), MixColumnX, FirstMixY + MixRowHeight * static_cast<int>(i),
                 AlignCentre);
    }
    linkEntries(false);
    highlight(session.savedMixIndex);
    return true;
}

void StepMenuMix::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry || command->command != MenuSelect) return;
    session.savedMixIndex = static_cast<uint16_t>(entry->index);
    session.chosenMix = mixNames[entry->index];
    session.savedSongIndex = 0;
    makeSongSelect(session, session.chosenMix);
    running = false;
}

bool StepMenuMix::end() {
    // Left by the player; when the machine asked the program to leave, the
    // program's top keeps the options instead, once for whichever scene ran.
    if (CurrentScene == this && !LeavingProgram) {
        freeMusic(session.songToPlay);
        writeOptions();
    }
    return StepMenu::end();
}
