// The scene base: a layered object list, viewports, background, bitmaps,
// the button map and the frame loop. A scene owns all of them and deletes
// itself in end().
//
// What stays public is what others use: the frame loop and its steps (the
// program's top and the scene makers run and end scenes; tests and benches
// step them a frame at a time), the object list (objects' set-up adds to
// it; tests and tools find objects in it), the bitmaps (set-up code hands
// over the surfaces it makes), the button map (the keymap tool writes it),
// the commands held and this frame's edges (read by PanelInput), whether
// it runs and how it is held (the presentation and the volume bar), and
// the frames begun and whether the volume bar shows (watched by tests and
// benches). The viewports, background, the object pass's cursor and the
// stick's state are the scene's own.
#pragma once

#include "CommandRecord.h"
#include "Viewport.h"
#include "VolumeBar.h"
#include "platform/Presentation.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SceneObject;
class KivSurface;

// A command of the button map pressed or released by an input, at the
// platform ticks when the input was taken.
struct CommandEdge {
    CommandRecord* record;  // not owned: points into the scene's commands
    uint32_t at;
    bool down;
};

// Minimum time between the starts of two frames, in milliseconds.
constexpr uint32_t FramePeriod = 15;

// Joystick buttons of the console's driver.
constexpr uint8_t LastStickButton = 7;
constexpr uint8_t QuitButton = 8;
constexpr uint8_t VolumeUpButton = 16;
constexpr uint8_t VolumeDownButton = 17;
constexpr int VolumeStep = 12;
constexpr int EscapeKey = 27;
// An axis value of at most this magnitude releases its side; beyond
// AxisPressLimit it presses it.
constexpr int AxisReleaseLimit = 9999;
constexpr int AxisPressLimit = 10000;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

    virtual bool init();
    // Tears the scene down and deletes it.
    virtual bool end();
    // The frame loop: a frame every FramePeriod ms, input taken on every
    // turn of the wait between them. The scene no longer exists when it returns.
    virtual void run();
    virtual bool update();
    // Called once a frame after render, in the time left before the next
    // frame is due: work that may run behind the frames (the song's decode).
    virtual void idle() {}
    virtual void quit();
    virtual bool playMusic(const std::string& path, uint16_t count);
    // Takes the object out of the list and deletes it.
    virtual bool removeObject(SceneObject* object);
    // The scene owns object from now on; it goes under objects of the same
    // layer. A full list (65535 objects) deletes it and returns false.
    virtual bool addObject(SceneObject* object, int32_t layer);
    virtual bool loadCommands(const std::string& path);
    virtual bool saveCommands(const std::string& path);
    // Loads path when it is a sound commands file; otherwise says so on the
    // console (naming path and the tool that writes it again) and takes
    // standard instead, so that the player is never left without keys.
    // True when path itself was loaded.
    bool loadCommandsOr(const std::string& path, const std::vector<CommandRecord>& standard);

    void render();
    void resolveDirections();
    // Takes ownership of surface.
    bool setBackground(KivSurface* surface);
    bool stopMusic();
    void addViewport(int x, int y, int width, int height, int minX, int minY, int worldWidth,
                     int worldHeight, SceneObject* target, int cameraX, int cameraY);
    uint16_t objectCount() const;
    SceneObject* objectAt(uint16_t index) const;

    // Frames the loop has begun.
    uint32_t framesBegun() const { return framesRun; }
    // The volume bar shows (for a second after a volume key).
    bool volumeBarShown() const { return volumeBar.shown(); }
    // The viewport at index as the last render placed its camera.
    const Viewport& viewportAt(size_t index) const { return *viewports.at(index); }

    std::vector<std::pair<SceneObject*, int32_t>> objects;  // owned, by ascending layer
    std::vector<KivSurface*> surfaces;    // owned
    bool running = false;
    Holding holding = Holding::Upright;  // how the player reads this scene's picture
    std::vector<CommandRecord> commands;  // the ButtonMap
    std::vector<CommandRecord*> HeldCommands;  // not owned: point into commands
    // What this frame's inputs pressed and released, in the order they came.
    std::vector<CommandEdge> commandEdges;

private:
    // Takes input until the ticks reach due (or the scene stops running).
    void waitUntil(uint32_t due);
    void handleEvent(const SDL_Event& event);
    void keyDown(int key);
    void keyUp(int key);
    void axisMotion(uint8_t joystick, uint8_t axis, int16_t value);
    void hatMotion(uint8_t joystick, uint8_t hat, uint8_t value);
    // fromKeyboard: a key standing in for a console button, which never
    // means a learned controller's button of the same number.
    void buttonDown(uint8_t joystick, uint8_t button, bool fromKeyboard);
    void buttonUp(uint8_t joystick, uint8_t button, bool fromKeyboard);
    bool bindsLearnedButton(uint8_t joystick, uint8_t button) const;
    void changeVolume(int step);
    // The console button a keyboard key stands for when the map binds no
    // record to the key itself; -1 for none.
    int buttonForKey(int key) const;
    // Every press of a record by an event goes through here.
    void holdCommand(CommandRecord* record);
    // Releases the held entries that match, the latest first (only that one
    // when justOne). A record pressed by this frame's events stays held
    // through this frame's object pass, so that a tap shorter than a frame
    // still reaches its objects once.
    void releaseHeld(const std::function<bool(const CommandRecord*)>& matches, bool justOne = false);
    void releaseStickButton(uint8_t button);
    // After the frame's pass: what was pressed and released within it leaves.
    void releaseTaps();
    void drawViewport(Viewport& viewport);
    void drawObject(const SceneObject& object, int screenX, int screenY);
    void objectPass();

    std::vector<Viewport*> viewports;  // owned
    // The entry the object pass (or the frame step of render) is at. Signed:
    // removing entry 0 during the pass leaves it at -1, before the next one.
    long cursor = 0;
    SDL_mutex* objectLock = nullptr;
    std::vector<uint8_t> DirectionButtons;
    bool volumeKeysEnabled = true;  // cleared by a map that binds the volume buttons
    VolumeBar volumeBar;  // shown for a second after a volume key
    KivSurface* background = nullptr;  // owned
    uint32_t framesRun = 0;  // frames the loop has begun
    bool currentRemoved = false;  // the object at cursor was removed during the pass
    uint32_t eventAt = 0;         // when the event being handled was taken
    // The stick direction resolved in the last frame (NoBinding: none), and
    // when each direction button was last pressed.
    uint8_t resolvedDirection = NoBinding;
    uint32_t stickPressedAt[LastStickButton + 1] = {};
    // Pressed by this frame's events, and of those, released again in it.
    std::vector<CommandRecord*> pressedThisFrame;
    std::vector<CommandRecord*> releasedAfterPass;
    std::vector<uint8_t> stickPressedThisFrame;
    std::vector<uint8_t> stickReleasedAfterResolve;
};

// The scene the entry point drives; set by every scene's constructor.
extern Scene* CurrentScene;
