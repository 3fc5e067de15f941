// Base of the menu scenes: the menu font, the menu list and labels drawn
// as screen-fixed glyphs.
#pragma once

#include "MenuEntry.h"
#include "MenuList.h"
#include "text/BitmapFont.h"
#include "framework/Scene.h"

#include <string>

constexpr int32_t MenuListLayer = 1;

class StepMenu : public Scene, public MenuListener {
public:
    StepMenu() = default;
    bool init() override;
    // Draws text in the menu font; entry (when given) receives its glyphs.
    void addLabel(const std::string& text, int x, int y, int align, MenuEntry* entry);
    // Every accepted command, with the entry highlighted after the move.
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;

    BitmapFont font;
    MenuList* menuList = nullptr;  // not owned: in the object list

protected:
    // Appends an entry labelled text to the list.
    void addEntry(uint32_t index, const std::string& text, int x, int y, int align);
    // Links entries i-1 and i as up and down neighbours; ring joins the ends.
    void linkEntries(bool ring);
    // Highlights entry index (the first when index is past the end).
    void highlight(uint32_t index);
};
