// The first screen and the way out: the list of mixes under "./songs".
#pragma once

#include "StepMenu.h"
#include "session/Session.h"

#include <string>
#include <vector>

class StepMenuMix : public StepMenu {
public:
    // Opens on the session's mix chosen last.
    explicit StepMenuMix(Session& session) : session(session) {}
    bool init() override;
    // Leaving the program from here frees the song data and saves the options.
    bool end() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;

    std::vector<std::string> mixNames;

private:
    Session& session;
};
