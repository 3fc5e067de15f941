#include "StepMenuMix.h"

#include "StepMenuSong.h"
#include "songs/MusicDecoder.h"
#include "songs/Options.h"
#include "songs/SongLibrary.h"

uint16_t SavedMixIndex = 0;

namespace {
constexpr int MixColumnX = 160;
constexpr int FirstMixY = 12;
constexpr int MixRowHeight = 12;
}  // namespace

bool StepMenuMix::init() {
    if (!StepMenu::init()) return false;
    listDirectory(mixNames, "./songs", "");
    for (uint16_t i = 0; i < mixNames.size(); ++i) {
        addEntry(i, mixNames[i], MixColumnX, FirstMixY + MixRowHeight * i, AlignCentre);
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
