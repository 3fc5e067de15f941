/*
 * Passes a changed highlight flag to the glyphs as their frame.
 */
#include "MenuEntry.h"

#include "framework/SceneObject.h"

void MenuEntry::setSelected(uint8_t flag) {
    if (selected == flag) return;
    selected = flag;
    for (SceneObject* glyph : glyphs) glyph->setFrame(flag);
}
