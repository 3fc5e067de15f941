/*
 * Asks for one input per step and writes both commands files once the last step is answered. On
 * each turn, update drains the event queue into handle, which steps back or passes a press to
 * take; take records it, skips the step or refuses it, and the last answer calls save. The number
 * of learned answers is also the index of the step being asked, so no other position is kept.
 * After save, finished makes any press leave, and leaveAt closes the screen on its own.
 */
#include "KeymapLearnScene.h"

#include "LearnedMaps.h"
#include "storage/AtomicFile.h"
#include "platform/Platform.h"

#include <algorithm>

bool KeymapLearnScene::init() {
    if (!KeymapScreen::init()) return false;
    redraw();
    return true;
}

bool KeymapLearnScene::update() {
    SDL_Event event;
    devices().pumpEvents();
    while (running && devices().pollEvent(&event)) handle(event);
    // The signed difference holds when the 32-bit tick count wraps: with leaveAt at 10 and ticks
    // at 4294967290 it is -16, so the screen stays.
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
    // Tested before the catcher, so Escape and the quit button can't be learned as answers.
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
    // Takes precedence over the duplicate refusal below, since the skipping input is already used
    // in the menu map. Counting from 0, Menu select's input skips step 10, but at step 9, which is
    // not optional, it is refused.
    const bool skips = learnSteps()[learned.size()].optional && learned.size() > skipStep() &&
                       input == learned[skipStep()];
    if (skips) {
        // The empty answer keeps learned aligned with the steps by index.
        learned.push_back(LearnedInput{InputKind::None});
        notice.clear();
        if (learned.size() == learnSteps().size()) save();
    } else if (taken >= 0) {
        notice = describe(input) + " is " + learnSteps()[taken].prompt;
    } else {
        learned.push_back(input);
        // Cleared before save, which puts the outcome in notice.
        notice.clear();
        if (learned.size() == learnSteps().size()) save();
    }
    redraw();
}

void KeymapLearnScene::save() {
    const LearnedMaps maps = learnedMaps(learned);
    // Both maps or neither: a game map learned beside an old menus map
    // would leave the player with two controllers' worth of keys.
    std::vector<FileReplacement> files(2);
    files[0].path = GameCommandsPath;
    files[1].path = MenuCommandsPath;
    PairFailure failure;
    // Both files' bytes are made before replaceFiles runs, so a map that cannot be turned into
    // bytes replaces nothing.
    saved = commandsFileBytes(maps.game, files[0].bytes) && commandsFileBytes(maps.menu, files[1].bytes) &&
            replaceFiles(files, CommandsPairPath, &failure);
    if (saved) {
        logf("keymap: wrote %s and %s\n", GameCommandsPath, MenuCommandsPath);
        notice = "Saved. Press anything to leave.";
    } else if (failure.notRestored.empty()) {
        logf("keymap: could not write %s (%s): kept the old %s and %s\n", failure.path.c_str(),
             failure.problem.c_str(), GameCommandsPath, MenuCommandsPath);
        notice = "Could not write " + failure.path.substr(failure.path.rfind('/') + 1) + ": nothing saved.";
    } else {
        logf("keymap: could not write %s (%s), nor put back the old %s\n", failure.path.c_str(),
             failure.problem.c_str(), failure.notRestored[0].c_str());
        notice = "Could not write res/: the maps disagree. Run steplane-keymap.";
    }
    finished = true;
    leaveAt = ticks() + LearnGoodbyeMs;
}

void KeymapLearnScene::redraw() {
    std::vector<std::string> lines = {"Learning your controller", "Escape: one step back", ""};
    const std::vector<LearnStep>& steps = learnSteps();
    // The last LearnWindowSteps steps up to the one asked: all fit the screen.
    const size_t shownTo = std::min(learned.size() + 1, steps.size());
    // With 12 answers shownTo is 13 and steps 3 to 12 are listed. The comparison keeps the
    // unsigned subtraction from wrapping while there are fewer.
    for (size_t i = shownTo > LearnWindowSteps ? shownTo - LearnWindowSteps : 0; i < shownTo; ++i) {
        std::string answer = i < learned.size() ? describe(learned[i]) : "press it";
        if (i == learned.size() && steps[i].optional) answer += " (select: skip)";
        lines.push_back(std::string(steps[i].prompt) + ": " + answer);
    }
    lines.push_back("");
    lines.push_back(notice);
    showLines(lines);
}
