#include "KeymapLearnScene.h"

#include "LearnedMaps.h"
#include "platform/Platform.h"

bool KeymapLearnScene::init() {
    if (!KeymapScreen::init()) return false;
    redraw();
    return true;
}

bool KeymapLearnScene::update() {
    SDL_Event event;
    devices().pumpEvents();
    while (running && devices().pollEvent(&event)) handle(event);
    if (finished && static_cast<int32_t>(ticks() - leaveAt) >= 0) running = false;
    return true;
}

void KeymapLearnScene::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        log("keymap: closed, nothing written\n");
        running = false;
        return;
    }
    if (finished) {
        if (catcher.press(event) || isStepBack(event)) running = false;
        return;
    }
    if (isStepBack(event)) {
        stepBack();
        return;
    }
    if (std::optional<LearnedInput> input = catcher.press(event)) take(*input);
}

void KeymapLearnScene::stepBack() {
    if (learned.empty()) {
        log("keymap: left at the first step, nothing written\n");
        running = false;
        return;
    }
    learned.pop_back();
    notice.clear();
    redraw();
}

void KeymapLearnScene::take(const LearnedInput& input) {
    const int taken = stepUsing(learned, learned.size(), input);
    if (taken >= 0) {
        notice = describe(input) + " is " + learnSteps()[taken].prompt;
    } else {
        learned.push_back(input);
        notice.clear();
        if (learned.size() == learnSteps().size()) save();
    }
    redraw();
}

void KeymapLearnScene::save() {
    const LearnedMaps maps = learnedMaps(learned);
    commands = maps.game;
    saved = saveCommands(GameCommandsPath);
    commands = maps.menu;
    saved = saveCommands(MenuCommandsPath) && saved;
    commands.clear();
    if (saved) {
        logf("keymap: wrote %s and %s\n", GameCommandsPath, MenuCommandsPath);
        notice = "Saved. Press anything to leave.";
    } else {
        logf("keymap: cannot write %s or %s\n", GameCommandsPath, MenuCommandsPath);
        notice = "Could not write res/: nothing saved.";
    }
    finished = true;
    leaveAt = ticks() + LearnGoodbyeMs;
}

void KeymapLearnScene::redraw() {
    std::vector<std::string> lines = {"Learning your controller", "Escape: one step back", ""};
    const std::vector<LearnStep>& steps = learnSteps();
    for (size_t i = 0; i < steps.size() && i <= learned.size(); ++i) {
        const std::string answer = i < learned.size() ? describe(learned[i]) : "press it";
        lines.push_back(std::string(steps[i].prompt) + ": " + answer);
    }
    lines.push_back("");
    lines.push_back(notice);
    showLines(lines);
}
