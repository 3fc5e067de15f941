// The menu list on its own: what moves the highlight, what the scene is
// told, and what highlighting does to the glyphs.
#include "MenuHarness.h"

namespace {

// A menu scene that records every command its list hands it.
class RecordingMenu : public StepMenu {
public:
    bool init() override {
        if (!StepMenu::init()) return false;
        for (uint32_t i = 0; i < 3; ++i) addEntry(i, "Entry" + std::to_string(i), 160, 12 + 12 * i, AlignCentre);
        linkEntries(false);
        highlight(0);
        return true;
    }
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override {
        told.push_back({entry ? static_cast<int>(entry->index) : -1, command->command});
    }
    std::vector<std::pair<int, int>> told;  // entry index, command code
};

TEST_F(MenuTest, OnlyUpAndDownMoveAndTheSceneHearsEveryAcceptedCommand) {
    auto* menu = new RecordingMenu;
    frames(menu, 320);
    for (int key : {SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP}) {
        tap(machine, machine.now, key);
        frames(menu, 160);
    }
    const std::vector<std::pair<int, int>> expected = {{0, MenuLeft}, {0, MenuRight}, {0, MenuSelect}, {1, MenuDown},
                                                       {2, MenuDown}, {2, MenuDown},  {1, MenuUp}};
    EXPECT_EQ(menu->told, expected);  // down on the last entry keeps it, and the scene is still told
    EXPECT_EQ(menu->menuList->current->index, 1u);
}

TEST_F(MenuTest, HighlightSwitchesGlyphFramesOnlyWhenItChanges) {
    auto* menu = new RecordingMenu;
    frames(menu, 16);
    MenuEntry& first = menu->menuList->entries[0];
    MenuEntry& second = menu->menuList->entries[1];
    ASSERT_FALSE(first.glyphs.empty());
    EXPECT_EQ(first.glyphs[0]->frameIndex, 1);
    EXPECT_EQ(second.glyphs[0]->frameIndex, 0);
    // The highlighted look is the band below the normal one.
    EXPECT_EQ(first.glyphs[0]->frames[1].y, first.glyphs[0]->frames[0].y + first.glyphs[0]->frames[0].height);
    const uint32_t timer = first.glyphs[0]->nextFrameTime;
    machine.now += 500;
    first.setSelected(1);  // already highlighted: nothing changes
    EXPECT_EQ(first.glyphs[0]->nextFrameTime, timer);
    first.setSelected(0);
    EXPECT_EQ(first.glyphs[0]->frameIndex, 0);
}

TEST_F(MenuTest, LabelCharactersWithoutGlyphsDrawNothing) {
    auto* menu = new RecordingMenu;
    frames(menu, 16);
    menu->font.glyphs['x'].clear();
    MenuEntry entry;
    menu->addLabel("axa", 0, 100, AlignLeft, &entry);
    ASSERT_EQ(entry.glyphs.size(), 1u);
    EXPECT_EQ(entry.glyphs[0]->width, 16);
}

}  // namespace
