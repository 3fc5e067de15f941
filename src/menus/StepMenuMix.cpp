#include "StepMenuMix.h"

#include "text/FontText.h"
#include "surfaces/KivSurface.h"
#include "session/SceneMakers.h"
#include "library/BannerFinder.h"
#include "library/Options.h"
#include "library/SongLibrary.h"

#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr const char* SongsFolder = "./songs";
constexpr int MixColumnX = 160;
// The list below the background's heading: a window of MixRows rows that
// follows the highlight; the rows outside it are parked above the screen.
constexpr int FirstMixY = 28;
constexpr int MixRowHeight = 12;
constexpr size_t MixRows = 8;
constexpr int ParkedY = -20;
// The highlighted mix's banner below the list, and the hint in the band at the foot.
constexpr int BannerX = 64, BannerY = 134, BannerWidth = 192, BannerHeight = 60;
constexpr int32_t BannerLayer = 10;
constexpr int HintY = 229;
constexpr const char* Hint = "UP/DOWN choose  SELECT open  BACK quit";
// Where an empty list says why, a row each.
constexpr int WhyY = 100;

}  // namespace

StepMenuMix::StepMenuMix(Session& session)
    : banner(BannerX, BannerY, BannerWidth, BannerHeight), session(session) {}

bool StepMenuMix::init() {
    if (!StepMenu::init()) return false;
    auto* background = new KivSurface;
    background->load("./res/menumix.bmp");
    setBackground(background);
    std::vector<SceneObject*> fixed;  // the hint's glyphs; not owned: in the object list
    font.drawText(Hint, MixColumnX, HintY, AlignCentre, 0, &fixed, 1);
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
        addEntry(static_cast<uint32_t>(i), fittedRow(mixNames[i]), MixColumnX, ParkedY, AlignCentre);
    }
    linkEntries(false);
    banner.addTo(*this, BannerLayer, static_cast<int>(count), [this](int row) {
        return findBanner(std::string(SongsFolder) + "/" + mixNames[static_cast<size_t>(row)], "");
    });
    highlight(session.savedMixIndex);
    if (menuList->current) showMix(menuList->current->index);
    return true;
}

void StepMenuMix::idle() {
    if (running) banner.idle();
}

void StepMenuMix::showMix(uint32_t index) {
    std::vector<MenuEntry>& entries = menuList->entries;
    const size_t oldFirst = firstShown;
    if (index < firstShown) firstShown = index;
    if (index >= firstShown + MixRows) firstShown = index + 1 - MixRows;
    const auto place = [&](size_t from, bool inView) {
        for (size_t i = from; i < std::min(from + MixRows, entries.size()); ++i) {
            const int y = inView ? FirstMixY + MixRowHeight * static_cast<int>(i - firstShown) : ParkedY;
            for (SceneObject* glyph : entries[i].glyphs) glyph->setY(y);
        }
    };
    place(oldFirst, false);
    place(firstShown, true);
    banner.show(static_cast<int>(index));
}

void StepMenuMix::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry) return;
    if (command->command == MenuUp || command->command == MenuDown) showMix(entry->index);
    if (command->command != MenuSelect) return;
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
