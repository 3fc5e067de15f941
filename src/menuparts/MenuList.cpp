#include "MenuList.h"

#include "framework/Scene.h"
#include "platform/Platform.h"

namespace {

// The running menu scene the list reports to; none once it has handed over.
MenuListener* listeningScene() {
    auto* listener = dynamic_cast<MenuListener*>(CurrentScene);
    return listener && CurrentScene->running ? listener : nullptr;
}

}  // namespace

bool rampsWhenHeld(uint16_t command) {
    switch (command) {
    case MenuUp:
    case MenuDown:
    case MenuSlower:
    case MenuFaster:
    case MenuRateUp:
    case MenuRateDown: return true;
    default: return false;
    }
}

MenuList::MenuList() : nextAccept(ticks() + MenuStartGate) { inputId = 1; }

void MenuList::handleInput(CommandRecord* command) {
    const uint32_t now = ticks();
    if (static_cast<int32_t>(now - nextAccept) < 0) return;
    // A scene that has already handed over takes no further commands.
    if (!listeningScene()) return;
    if (rampsWhenHeld(command->command)) {
        if (!heldRamp.step(command->command, frame)) return;
    } else {
        nextAccept = now + MenuRepeatGate;
    }
    if (command->command == MenuBack) {
        CurrentScene->quit();
        return;
    }
    if (!current) {
        listeningScene()->onMenuCommand(nullptr, command);
        return;
    }
    MenuEntry* const from = current;
    from->setSelected(0);
    MenuEntry* const moved = moveCursor(from, command);
    // The scene may have moved the highlight itself (its list put in a new order).
    if (current == from) current = moved;
    current->setSelected(1);
}

void MenuList::update() { ++frame; }

MenuEntry* MenuList::moveCursor(MenuEntry* from, CommandRecord* command) {
    MenuEntry* result = nullptr;
    switch (command->command) {
    case MenuLeft: result = from->left; break;
    case MenuRight: result = from->right; break;
    case MenuUp: result = from->up; break;
    case MenuDown: result = from->down; break;
    default: break;
    }
    if (!result) result = from;
    if (MenuListener* scene = listeningScene()) scene->onMenuCommand(result, command);
    return result;
}
