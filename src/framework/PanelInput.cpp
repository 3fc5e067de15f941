/*
 * Boils the scene's command edges down to edges and presses per panel; presses and downAt answer
 * from the latest take until the next one. Several commands can hold one panel, so only the change
 * of pressing between empty and non-empty makes an edge.
 */
#include "PanelInput.h"

#include "Scene.h"

#include <algorithm>

void PanelInput::take(const Scene& scene, const TimeOf& timeOf) {
    framePresses.clear();
    for (Panel& panel : panels) {
        // Must be read before the new edges change pressing.
        panel.wasDown = !panel.pressing.empty();
        panel.edges.clear();
    }
    for (const CommandEdge& edge : scene.commandEdges) {
        const int direction = edge.record->target;
        if (direction < 1 || direction >= static_cast<int>(panels.size())) continue;
        Panel& panel = panels[direction];
        const auto found = std::find(panel.pressing.begin(), panel.pressing.end(), edge.record);
        if (edge.down) {
            if (found != panel.pressing.end()) continue;
            if (panel.pressing.empty()) {
                const int32_t at = timeOf(edge.at);
                panel.edges.push_back({at, true});
                framePresses.push_back({direction, at});
            }
            panel.pressing.push_back(edge.record);
        } else {
            if (found == panel.pressing.end()) continue;
            panel.pressing.erase(found);
            if (panel.pressing.empty()) panel.edges.push_back({timeOf(edge.at), false});
        }
    }
    for (int direction = 1; direction < static_cast<int>(panels.size()); ++direction) {
        Panel& panel = panels[direction];
        // A panel with edges in this frame is left alone until a later take.
        if (panel.pressing.empty() || !panel.edges.empty()) continue;
        const bool held = std::any_of(scene.HeldCommands.begin(), scene.HeldCommands.end(),
                                      [&](const CommandRecord* record) { return record->target == direction; });
        // No edge is added, so downAt still reports the panel down until the next take.
        if (!held) panel.pressing.clear();
    }
}

bool PanelInput::downAt(int direction, double time) const {
    if (direction < 1 || direction >= static_cast<int>(panels.size())) return false;
    const Panel& panel = panels[direction];
    bool down = panel.wasDown;
    for (const Edge& edge : panel.edges) {
        // Relies on edges in time order: with down at 100 and up at 140, time 120 gives down and
        // 140 gives up.
        if (edge.at > time) break;
        down = edge.down;
    }
    return down;
}
