/*
 * Sets up what menu scenes share and builds their list of entries. init must come first, since it
 * makes menuList and gives the font its sheet. Entries are then added, and only afterwards linked
 * and highlighted: the links and the current entry point into the vector, which may move its
 * entries when it grows.
 */
#include "StepMenu.h"

#include "surfaces/KivSurface.h"
#include "framework/StandardMaps.h"
#include "platform/Platform.h"

bool StepMenu::init() {
    if (!Scene::init()) return false;
    loadCommandsOr("./res/commandsmenugp2x", menuCommands());
    menuList = new MenuList;
    menuList->inputId = 1;
    addObject(menuList, MenuListLayer);  // the first object of a new scene: never refused
    auto* sheet = new KivSurface;
    sheet->load("./res/l1.bmp");
    sheet->setColorKey(0, 0, 0);
    font.setSheet(sheet);
    font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    font.cutGlyphFrames(false, 0, 56, 320, 56, 8, 8);
    addViewport(0, 0, ScreenWidth, ScreenHeight, 0, 0, ScreenWidth, ScreenHeight, nullptr, 0, 0);
    return true;
}

void StepMenu::addLabel(const std::string& text, int x, int y, int align, MenuEntry* entry) {
    font.drawText(text, x, y, align, 0, entry ? &entry->glyphs : nullptr, 1);
}

// Ignores the command; a scene that acts on one overrides this.
void StepMenu::onMenuCommand(MenuEntry*, CommandRecord*) {}

void StepMenu::addEntry(uint32_t index, const std::string& text, int x, int y, int align) {
    MenuEntry entry;
    entry.index = index;
    // Drawn before the entry is copied into the list, so that the copy carries the glyph pointers.
    addLabel(text, x, y, align, &entry);
    menuList->entries.push_back(entry);
}

void StepMenu::linkEntries(bool ring) {
    std::vector<MenuEntry>& entries = menuList->entries;
    for (size_t i = 1; i < entries.size(); ++i) {
        entries[i - 1].down = &entries[i];
        entries[i].up = &entries[i - 1];
    }
    // A ring of one entry makes it its own neighbour up and down.
    if (ring && !entries.empty()) {
        entries.front().up = &entries.back();
        entries.back().down = &entries.front();
    }
}

void StepMenu::highlight(uint32_t index) {
    std::vector<MenuEntry>& entries = menuList->entries;
    if (entries.empty()) return;
    // The folder may have changed since the index was saved.
    if (index >= entries.size()) index = 0;
    entries[index].setSelected(1);
    menuList->current = &entries[index];
}
