// The menu list: lets at most one command through per 150 ms, moves the
// highlight through its entries and tells the scene (a MenuListener).
#pragma once

#include "HeldRepeat.h"
#include "MenuEntry.h"
#include "framework/SceneObject.h"

#include <vector>

// Menu command codes. Back, which only learned maps bind, leaves the
// screen as the quit button does; the others from 12 on change the
// player's options on the song select.
enum MenuCommand : uint16_t {
    MenuLeft = 1,
    MenuRight = 2,
    MenuUp = 3,
    MenuDown = 4,
    MenuSelect = 10,
    MenuBack = 11,
    MenuSlower = 12,  // the scroll speed one step down
    MenuLife = 13,
    MenuFaster = 14,  // the scroll speed one step up
    MenuOrder = 15,   // the song list's next order
    MenuReverse = 16,
    MenuRateUp = 17,  // the practice rate one step up
    MenuRateDown = 18
};

// Whether a held command steps again and again, sooner the longer it is
// held (HeldRepeat), rather than once per MenuRepeatGate.
bool rampsWhenHeld(uint16_t command);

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
    // Counts the frame, for the held commands' ramp.
    void update() override;
    // The entry highlighted after command, told to the scene first.
    MenuEntry* moveCursor(MenuEntry* from, CommandRecord* command);

    uint32_t nextAccept = 0;
    uint32_t frame = 0;     // frames the list has run
    HeldRepeat heldRamp;    // when each held command steps
    std::vector<MenuEntry> entries;
    MenuEntry* current = nullptr;  // not owned: points into entries
};
