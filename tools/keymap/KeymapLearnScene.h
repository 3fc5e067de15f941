// steplane-keymap --learn: asks for each panel and menu input in turn,
// takes whatever the player presses, and writes both commands files.
#pragma once

#include <vector>

#include "KeymapScreen.h"
#include "LearnedInput.h"

// How long the closing screen stays up, in milliseconds.
constexpr uint32_t LearnGoodbyeMs = 3000;
// The most steps the screen lists at once: the latest ones.
constexpr size_t LearnWindowSteps = 10;

class KeymapLearnScene : public KeymapScreen {
public:
    bool init() override;
    // Takes the events itself: Escape steps back instead of leaving.
    bool update() override;

    std::vector<LearnedInput> learned;  // one per step answered so far
    bool finished = false;
    bool saved = false;

private:
    void handle(const SDL_Event& event);
    void stepBack();
    void take(const LearnedInput& input);
    void save();
    void redraw();

    InputCatcher catcher;
    std::string notice;  // one line under the steps: a refusal or the outcome
    uint32_t leaveAt = 0;
};
