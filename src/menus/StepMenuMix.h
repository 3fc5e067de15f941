// The first screen and the way out: the list of mixes under "./songs".
#pragma once

#include "StepMenu.h"

#include <string>
#include <vector>

// The mix entry chosen last; highlighted when this screen opens.
extern uint16_t SavedMixIndex;

class StepMenuMix : public StepMenu {
public:
    bool init() override;
    // Leaving the program from here frees the song data and saves the options.
    bool end() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;

    std::vector<std::string> mixNames;
};
