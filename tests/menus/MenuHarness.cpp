#include "MenuHarness.h"

#include "framework/KivObject.h"

#include <algorithm>
#include <map>

std::string textAt(KivMain* scene, int y) {
    std::map<int, char> byX;
    for (auto& entry : scene->objects) {
        const KivObject* glyph = entry.first;
        if (!glyph->screenFixed || glyph->y != y || glyph->frames.empty()) continue;
        const Frame& cell = glyph->frames[0];
        byX[glyph->x] = static_cast<char>((cell.y / 8) * 40 + cell.x / 8);
    }
    std::string text;
    for (auto& [x, c] : byX) text += c;
    return text;
}

void writeSong(const std::string& folder, const std::string& title, int rating, double sampleStart,
               bool realMusic) {
    writeFile(folder + "/steps.dwi", "#TITLE:" + title + ";\n#BPM:125;\n#GAP:1888;\n#SAMPLESTART:" +
                                         std::to_string(sampleStart) + ";\n#SINGLE:BASIC:" +
                                         std::to_string(rating) + ":4020;\n#SINGLE:MANIAC:" +
                                         std::to_string(rating + 4) + ":4020;\n");
    if (realMusic) {
        makeTone(folder + "/music.ogg", 22050, 1, 4);
    } else {
        writeFile(folder + "/music.ogg", "");
    }
}

void tap(SimulatedDevices& machine, uint32_t at, int key) {
    machine.keyAt(at, true, key);
    machine.keyAt(at + 40, false, key);
}
