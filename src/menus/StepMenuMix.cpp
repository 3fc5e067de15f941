#include "StepMenuMix.h"

#include "StepMenuSong.h"
#include "session/Choices.h"
#include "session/SceneMakers.h"
#include "library/Options.h"
#include "library/SongLibrary.h"

#include <algorithm>

uint16_t SavedMixIndex = 0;

namespace {
constexpr int MixColumnX = 160;
constexpr int FirstMixY = 12;
constexpr int MixRowHeight = 12;
}  // namespace

bool StepMenuMix::init() {
    if (!StepMenu::init()) return false;
    // Only folders are mixes: a stray readme beside them is no entry.
    std::vector<std::string> names;
    listDirectory(names, "./songs", "");
    for (const std::string& name : names) {
        if (isFolder("./songs/" + name)) mixNames.push_back(name);
    }
    // Entries are counted in 16 bits; a folder of more names lists the first 65535.
    const size_t count = std::min<size_t>(mixNames.size(), UINT16_MAX);
    for (size_t i = 0; i < count; ++i) {
        addEntry(static_cast<uint32_t>(i), fittedRow(mixNames[i]), MixColumnX, FirstMixY + MixRowHeight * static_cast<int>(i),
                 AlignCentre);
    }
    linkEntries(false);
    highlight(SavedMixIndex);
    return true;
}

void StepMenuMix::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry || command->command != MenuSelect) return;
    SavedMixIndex = static_cast<uint16_t>(entry->index);
    ChosenMix = mixNames[entry->index];
    SavedSongIndex = 0;
    new StepMenuSong(ChosenMix);
    running = false;
}

bool StepMenuMix::end() {
    // Left by the player; when the machine asked the program to leave, the
    // program's top keeps the options instead, once for whichever scene ran.
    if (CurrentScene == this && !LeavingProgram) {
        freeMusic(SongToPlay);
        writeOptions();
    }
    return StepMenu::end();
}
