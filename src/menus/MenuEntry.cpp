/*
 * Gives the label's glyphs the frame flag, but only on a change.
 */
#include "MenuEntry.h"

#include "framework/KivObject.h"

void MenuEntry::setSelected(uint8_t flag) {
    if (selected == flag) return;
    selected = flag;
    for (KivObject* glyph : glyphs) glyph->setFrame(flag);
}
