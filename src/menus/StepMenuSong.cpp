#include "StepMenuSong.h"

#include "StepLoading.h"
#include "StepMenuMix.h"
#include "framework/KivSurface.h"
#include "platform/Platform.h"
#include "songs/SongLibrary.h"

std::string ChosenMix;
uint16_t SavedSongIndex = 0;
uint8_t ChosenDifficulty = 1;

namespace {
constexpr int32_t ItemLayer = 10;
constexpr int TitleX = 160;
constexpr int TitleRowHeight = 12;
constexpr int TopRowLimit = 22;      // a row above must lie lower than this
constexpr int BottomRowLimit = 209;  // a row below must lie at or above this
constexpr int ParkedY = -20;
constexpr int DifficultyX = 0, DifficultyY = 214, DifficultyWidth = 122, DifficultyHeight = 24;
constexpr int FeetX = 215, FeetY = 217, FootWidth = 10, FootHeight = 17;
// Music that ends this soon after starting at its sample start holds no
// stretch there (the sample start lies past its end): it loops from 0:00.
constexpr uint32_t ShortestStretchMs = 1000;

void moveGlyphs(MenuEntry* entry, int y) {
    for (KivObject* glyph : entry->glyphs) glyph->setY(y);
}
}  // namespace

StepMenuSong::StepMenuSong(const std::string& mixName) : mixPath("songs/" + mixName + "/") {}

bool StepMenuSong::init() {
    if (!StepMenu::init()) return false;
    auto* background = new KivSurface;
    background->load("./res/menusong.bmp");
    setBackground(background);

    auto* strip = new KivSurface;
    strip->load("./res/difficulty.bmp");
    strip->setColorKey(255, 0, 0);
    surfaces.push_back(strip);
    difficultyItem = new StepItem;
    for (int k = 0; k < 5; ++k) {
        difficultyItem->addFrame(Frame{strip, 0, DifficultyHeight * k, DifficultyWidth, DifficultyHeight});
    }
    difficultyItem->setPosition(DifficultyX, DifficultyY);
    difficultyItem->shown = 1;
    difficulty = ChosenDifficulty;
    difficultyItem->setFrame(difficulty);
    // A refused object is gone: the screen then goes on without it.
    if (!addObject(difficultyItem, ItemLayer)) difficultyItem = nullptr;

    auto* footSheet = new KivSurface;
    footSheet->load("./res/feet.bmp");
    surfaces.push_back(footSheet);
    StepItem prototype;
    for (int k = 0; k < 10; ++k) prototype.addFrame(Frame{footSheet, FootWidth * k, 0, FootWidth, FootHeight});
    prototype.setPosition(FeetX, FeetY);
    prototype.shown = 1;
    for (size_t i = 0; i < feet.size(); ++i) {
        feet[i] = new StepItem(prototype);
        feet[i]->setPosition(FeetX + FootWidth * static_cast<int>(i), FeetY);
        if (!addObject(feet[i], ItemLayer)) feet[i] = nullptr;
    }

    std::vector<std::string> names;
    listDirectory(names, mixPath, "");
    SongInfo scratch;
    for (const std::string& name : names) {
        if (loadSong(scratch, mixPath + name, true)) songs.push_back(scratch);
    }
    // Entries are counted in 16 bits; a mix of more songs lists the first 65535.
    if (songs.size() > UINT16_MAX) songs.resize(UINT16_MAX);
    for (size_t n = 0; n < songs.size(); ++n) {
        addEntry(static_cast<uint32_t>(n), songs[n].title, TitleX, 12 + TitleRowHeight * static_cast<int>(n),
                 AlignCentre);
    }
    linkEntries(true);
    highlight(SavedSongIndex);
    if (menuList->current) {
        previewSong(menuList->current);
        showFeet(static_cast<uint16_t>(menuList->current->index));
    }
    return true;
}

void StepMenuSong::quit() {
    if (!running) return;  // already handed over in this frame
    stopMusic();
    new StepMenuMix;
    running = false;
}

void StepMenuSong::previewSong(MenuEntry* entry) {
    const SongInfo& song = songs[entry->index];
    stopMusic();
    // Played once: update starts it again at the sample start, where the
    // mixer's own loop would start at 0:00.
    playMusic(song.musicPath, 1);
    logf("SampleStart: %f\n", song.sampleStart);
    if (devices().setMusicPosition(song.sampleStart) == -1) {
        logf("Mix_SetMusicPosition: %s\n", platformError());
    }
    previewStartedAt = ticks();
    previewFromStart = false;
    const int middle = ScreenHeight / 2;
    moveGlyphs(entry, middle);
    MenuEntry* up = entry;
    MenuEntry* down = entry;
    const size_t half = menuList->entries.size() / 2;
    for (size_t k = 1; k <= half; ++k) {
        const int offset = TitleRowHeight * static_cast<int>(k);
        up = up->up;
        moveGlyphs(up, middle - offset > TopRowLimit ? middle - offset : ParkedY);
        down = down->down;
        moveGlyphs(down, middle + offset <= BottomRowLimit ? middle + offset : ParkedY);
    }
}

bool StepMenuSong::update() {
    if (!StepMenu::update()) return false;
    if (running && menuList->current) loopPreview();
    return true;
}

void StepMenuSong::loopPreview() {
    if (!CurrentMusic) return;  // nothing could be played
    const SongInfo& song = songs[menuList->current->index];
    const uint32_t played = ticks() - previewStartedAt;
    const bool stretchOver = song.sampleLength > 0 && played >= song.sampleLength * 1000;
    if (!stretchOver && musicPlaying()) return;
    if (!stretchOver && played < ShortestStretchMs) previewFromStart = true;
    replayMusic(previewFromStart ? 0 : song.sampleStart);
    previewStartedAt = ticks();
}

void StepMenuSong::showFeet(uint16_t songIndex) {
    const uint8_t rating = songs[songIndex].chart(difficulty).rating;
    for (size_t i = 0; i < feet.size(); ++i) {
        if (feet[i]) feet[i]->setFrame(i < rating ? 2 * difficulty : 2 * difficulty + 1);
    }
}

void StepMenuSong::changeDifficulty(int step) {
    const int next = difficulty + step;
    if (next < Basic || next > SManiac) return;
    difficulty = static_cast<uint8_t>(next);
    if (difficultyItem) difficultyItem->setFrame(difficulty);
    showFeet(static_cast<uint16_t>(menuList->current->index));
}

void StepMenuSong::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry) return;  // an empty list
    switch (command->command) {
    case MenuSelect:
        SavedSongIndex = static_cast<uint16_t>(entry->index);
        if (loadSong(SongToPlay, songs[entry->index].folder, false)) {
            stopMusic();
            new StepLoading;
            ChosenDifficulty = difficulty;
            running = false;
        }
        break;
    case MenuUp:
    case MenuDown:
        previewSong(entry);
        showFeet(static_cast<uint16_t>(entry->index));
        break;
    case MenuLeft: changeDifficulty(-1); break;
    case MenuRight: changeDifficulty(+1); break;
    default: break;
    }
}
