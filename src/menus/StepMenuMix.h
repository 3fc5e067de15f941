// The first screen and the way out: the list of mixes under "./songs",
// under a heading, with the highlighted mix's banner and a hint of the
// buttons.
#pragma once

#include "menuparts/BannerStrip.h"
#include "menuparts/StepMenu.h"
#include "session/Session.h"

#include <string>
#include <vector>

class StepMenuMix : public StepMenu {
public:
    // Opens on the session's mix chosen last.
    explicit StepMenuMix(Session& session);
    bool init() override;
    // Reads the highlighted mix's banner once its row has settled.
    void idle() override;
    // Leaving the program from here frees the song data and saves the options.
    bool end() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;

    std::vector<std::string> mixNames;
    BannerStrip banner;  // the highlighted mix's: a picture named like a banner in its folder

private:
    // Scrolls the list's window to show the mix at index, and wants its banner.
    void showMix(uint32_t index);

    Session& session;
    size_t firstShown = 0;  // the mix on the window's first row
};
