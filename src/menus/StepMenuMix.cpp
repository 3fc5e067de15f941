#include "StepMenuMix.h"

#include "StepMenuSong.h"
#include "songs/MusicDecoder.h"
#include "songs/Options.h"
#include "songs/SongLibrary.h"

#include <algorithm>

uint16_t SavedMixIndex = 0;

namespace {
constexpr int MixColumnX = 160;
constexpr int FirstMixY = 12;
constexpr int MixRowHeight = 12;
}  // namespace

bool StepMenuMix::init() {
    if (!StepMenu::init()) return false;
    listDirectory(mixNames, "./songs", "");
    // Entries are counted in 16 bits; a folder of more names lists the first 65535.
    const size_t count = std::min<size_t>(mixNames.size(), UINT16_MAX);
    for (size_t i = 0; i < count; ++i) {
        addEntry(static_cast<uint32_t>(i), mixNames[i], MixColumnX, FirstMixY + MixRowHeight * static_cast<int>(i),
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
    if (CurrentScene == this) {
        freeMusic(SongToPlay);
        writeOptions();
    }
    return StepMenu::end();
}
