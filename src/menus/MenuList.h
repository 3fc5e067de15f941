// The menu list: lets at most one command through per 150 ms, moves the
// highlight through its entries and tells the scene (a MenuListener).
#pragma once

#include "MenuEntry.h"
#include "framework/SceneObject.h"

#include <vector>

// Menu command codes. Back, which only learned maps bind, leaves the
// screen as the quit button does; speed and life change the player's
// options on the song select.
enum MenuCommand : uint16_t {
    MenuLeft = 1,
    MenuRight = 2,
    MenuUp = 3,
    MenuDown = 4,
    MenuSelect = 10,
    MenuBack = 11,
    MenuSpeed = 12,
    MenuLife = 13
};

// Milliseconds before a new list accepts its first command, and between commands.
constexpr uint32_t MenuStartGate = 300;
constexpr uint32_t MenuRepeatGate = 150;

// The scene a menu list tells of every command it accepts.
class MenuListener {
public:
    virtual ~MenuListener() = default;
    // Every accepted command, with the entry highlighted after the move.
    virtual void onMenuCommand(MenuEntry* entry, CommandRecord* command) = 0;
};

class MenuList : public SceneObject {
public:
    MenuList();
    void handleInput(CommandRecord* command) override;
    // The entry highlighted after command, told to the scene first.
    MenuEntry* moveCursor(MenuEntry* from, CommandRecord* command);

    uint32_t nextAccept = 0;
    std::vector<MenuEntry> entries;
    MenuEntry* current = nullptr;  // not owned: points into entries
};
