// Small helpers for driving scenes and reading the screen in tests.
#pragma once

#include "framework/Scene.h"
#include "framework/SceneObject.h"
#include "surfaces/KivSurface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A scene for tests: initialised at construction, ended by its owner.
class TestScene : public Scene {
public:
    TestScene() { init(); }
};

// The pixel of Screen at (x, y).
uint32_t screenPixel(int x, int y);
// The screen colour of (red, green, blue).
uint32_t screenColour(uint8_t red, uint8_t green, uint8_t blue);

// A surface of one colour, given as red, green, blue.
KivSurface* solidSurface(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

// An object showing the whole of surface.
SceneObject* pictureOf(KivSurface* surface, int x, int y);

// The text of the screen-fixed glyphs whose top is at y, left to right,
// read back from the cells their frames show (8 x 8 cells, 40 a row).
std::string textAt(Scene* scene, int y);
// Some screen-fixed line the scene shows reads text, wherever it stands.
bool showsLine(Scene* scene, const std::string& text);

// Every screen-fixed text line the scene shows reaches the screen whole:
// no glyph of it runs off the 320 pixels (a failure names the line).
void expectEveryLineFits(Scene* scene);

// Standard output written while body runs.
std::string capturedOutput(const std::function<void()>& body);
