// The song select of one mix: a ring of titles around the highlighted song,
// its looping preview, the difficulty and the feet rating.
#pragma once

#include "StepMenu.h"
#include "framework/StepItem.h"
#include "songs/SongInfo.h"

#include <array>
#include <string>
#include <vector>

extern std::string ChosenMix;        // folder name of the mix being played
extern uint16_t SavedSongIndex;      // the song chosen last
extern uint8_t ChosenDifficulty;     // 1 to 4

class StepMenuSong : public StepMenu {
public:
    explicit StepMenuSong(const std::string& mixName);
    bool init() override;
    // A menu frame; then starts the preview again at its sample start when
    // its stretch is over.
    bool update() override;
    // Back to the mix select.
    void quit() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;
    // Restarts the preview of the entry's song (played once, looped by
    // update) and scrolls the ring around it.
    void previewSong(MenuEntry* entry);
    void showFeet(uint16_t songIndex);

    std::string mixPath;
    std::vector<SongInfo> songs;        // header-only copies, in listing order
    uint8_t difficulty = 1;
    StepItem* difficultyItem = nullptr;  // not owned: in the object list
    std::array<StepItem*, 10> feet{};    // not owned: in the object list

private:
    void changeDifficulty(int step);
    void loopPreview();

    uint32_t previewStartedAt = 0;  // ticks when the preview's stretch last began
    bool previewFromStart = false;  // the stretch last began at 0:00
};
