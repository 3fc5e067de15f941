/*
 * Checks how a scene keeps its objects in layer order, updates them while handlers add and remove
 * entries, draws them through viewports, paces its frames and hands over to a successor. Probes
 * write their updates and their destruction into one shared journal, so a single list shows both
 * who ran and when an object was deleted. Drawing tests render once and read pixels back from the
 * screen. Timing tests move the simulated machine's clock by hand, so nothing waits in real time.
 */
#include "framework/Scene.h"
#include "platform/Platform.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Global because probes write to it from their destructors, which also run when a fixture ends its
// scene. The next fixture clears it before its test begins.
std::vector<std::string> journal;

// An object that writes its updates into the journal and may act on the
// scene from its handler.
class Probe : public SceneObject {
public:
    explicit Probe(std::string name, std::function<void()> action = {})
        : name(std::move(name)), action(std::move(action)) {}
    ~Probe() override { journal.push_back("~" + name); }
    // The name is written before the action runs, so anything the action deletes appears after it
    // in the journal.
    void update() override {
        journal.push_back(name);
        if (action) {
            // Moved into a local, so the action runs in one update only and its closure does not
            // live inside a probe that may be deleted meanwhile. A moved-from function has no
            // specified content, hence the explicit reset.
            auto once = std::move(action);
            action = {};
            once();
        }
    }
    std::string name;
    std::function<void()> action;
};

class SceneTest : public testing::Test {
protected:
    SceneTest() { journal.clear(); }
    ~SceneTest() override { scene->end(); }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        // The cast is unchecked: names() may only be called while every object in the scene is a
        // Probe.
        for (auto& entry : scene->objects) result.push_back(static_cast<Probe*>(entry.first)->name);
        return result;
    }
    SimulatedDevices machine;
    TestScene* scene = new TestScene;
};

TEST_F(SceneTest, SameLayerGoesBeforeExistingObjects) {
    scene->addObject(new Probe("a"), 5);
    scene->addObject(new Probe("b"), 5);
    scene->addObject(new Probe("low"), 1);
    scene->addObject(new Probe("high"), 9);
    // b was added after a on the same layer 5 and stands before it; the other layers sort around
    // them.
    EXPECT_EQ(names(), (std::vector<std::string>{"low", "b", "a", "high"}));
}

// The list is a, b, c and b runs at index 1. Removing a moves c from index 2 to 1, so a pass that
// simply went on to index 2 would miss c.
TEST_F(SceneTest, RemovingAnEarlierObjectDuringThePassSkipsNothing) {
    auto* a = new Probe("a");
    scene->addObject(new Probe("c"), 3);
    scene->addObject(new Probe("b", [&] { scene->removeObject(a); }), 2);
    scene->addObject(a, 1);
    scene->update();
    // The ~a between b and c shows that the object is deleted during the removal, not after the
    // pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "~a", "c"}));
}

TEST_F(SceneTest, RemovingALaterObjectDuringThePassLeavesThePassAlone) {
    auto* c = new Probe("c");
    scene->addObject(c, 3);
    scene->addObject(new Probe("b", [&] { scene->removeObject(c); }), 2);
    scene->addObject(new Probe("a"), 1);
    scene->update();
    // c was still ahead of the pass when it was removed, so its destruction is logged but no
    // update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "~c"}));
}

// The new object goes in at index 0 and pushes b from 0 to 1. A pass that went on to index 1 would
// update b a second time.
TEST_F(SceneTest, AddingBeforeTheCursorDoesNotRepeatTheCurrentObject) {
    scene->addObject(new Probe("c"), 3);
    scene->addObject(new Probe("b", [&] { scene->addObject(new Probe("new"), 0); }), 2);
    scene->update();
    // The new object lies behind the pass, so it gets no update until the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"new", "b", "c"}));
}

// A handler removing its own object: the pass goes on with the next one.
class SelfRemover : public Probe {
public:
    SelfRemover(Scene* scene, std::string name) : Probe(std::move(name)), scene(scene) {}
    // The removal deletes this object, so nothing may touch its members afterwards.
    void handleInput(CommandRecord*) override { scene->removeObject(this); }
    Scene* scene;
};

TEST_F(SceneTest, AHandlerRemovingItsOwnObjectMovesOnToTheNext) {
    // Sized before the addresses below are taken, since growing the vector later would invalidate
    // them.
    scene->commands.resize(2);
    for (auto& record : scene->commands) {
        record.target = 7;
        record.repeat = 1;
    }
    // Two held commands aim at the same object. The first one deletes it, so the second must not
    // be delivered any more.
    scene->HeldCommands = {&scene->commands[0], &scene->commands[1]};
    // Index 0 is the edge case, where stepping the pass back lands before the start of the list;
    // index 1 is the ordinary one.
    for (int position : {0, 1}) {
        journal.clear();
        auto* remover = new SelfRemover(scene, "self");
        remover->inputId = 7;
        scene->addObject(new Probe("after"), 5);
        scene->addObject(remover, 4);
        if (position == 1) scene->addObject(new Probe("before"), 1);
        scene->update();
        // There is no plain self entry: input reaches an object before its update, and by then
        // this one is gone.
        std::vector<std::string> expected = {"~self", "after"};
        if (position == 1) expected.insert(expected.begin(), "before");
        EXPECT_EQ(journal, expected) << "self at index " << position;
        while (scene->objectCount()) scene->removeObject(scene->objectAt(0));
    }
}

TEST_F(SceneTest, TheFirstObjectRemovingItselfAndAddingALaterOneSkipsNoUpdate) {
    // Removing entry 0 puts the pass before the start; an entry added behind
    // it in the same handler is still ahead of the pass, as is every other.
    class Replacer : public Probe {
    public:
        explicit Replacer(Scene* scene) : Probe("first"), scene(scene) {}
        void handleInput(CommandRecord*) override {
            // Copied to a local first, because removeObject deletes this object and its scene
            // member with it.
            Scene* owner = scene;
            owner->removeObject(this);
            owner->addObject(new Probe("added"), 6);  // between the other two
        }
        Scene* scene;
    };
    scene->commands.resize(1);
    scene->commands[0].target = 7;
    scene->commands[0].repeat = 1;
    scene->HeldCommands = {&scene->commands[0]};
    auto* first = new Replacer(scene);
    first->inputId = 7;
    scene->addObject(new Probe("second"), 5);
    scene->addObject(new Probe("third"), 8);
    // Added last, but layer 1 puts it at index 0, ahead of layers 5 and 8.
    scene->addObject(first, 1);
    scene->update();
    // After the handler the list is second, added, third on layers 5, 6 and 8, and all three are
    // still to be updated in this pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"~first", "second", "added", "third"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "added", "third"}));
}

TEST_F(SceneTest, RemoveOfAnUnknownObjectReturnsFalse) {
    // It lives on the stack and was never added, so the scene must refuse it without deleting it.
    Probe stranger("stranger");
    EXPECT_FALSE(scene->removeObject(&stranger));
}

TEST_F(SceneTest, PaintsBackgroundViewportsThenScreenFixedObjectsByLayer) {
    scene->addViewport(0, 0, 320, 240, 0, 0, 0, 0, nullptr, 0, 0);
    KivSurface* red = solidSurface(20, 20, 255, 0, 0);
    KivSurface* blue = solidSurface(20, 20, 0, 0, 255);
    KivSurface* green = solidSurface(10, 10, 0, 255, 0);
    scene->surfaces = {red, blue, green};
    scene->setBackground(solidSurface(320, 240, 255, 255, 255));
    // Blue is added before red, so it is the layer and not the order of adding that puts it on
    // top.
    scene->addObject(pictureOf(blue, 10, 10), 2);
    scene->addObject(pictureOf(red, 0, 0), 1);  // under blue
    SceneObject* fixed = pictureOf(green, 15, 15);
    // Hidden on purpose: a screen-fixed object is drawn even though shown is 0.
    fixed->shown = 0;
    fixed->screenFixed = 1;
    scene->addObject(fixed, 0);  // screen-fixed objects come last whatever their layer
    scene->render();
    EXPECT_EQ(screenPixel(5, 5), screenColour(255, 0, 0));
    // Both squares cover this pixel, red from 0 to 19 and blue from 10 to 29, and layer 2 wins.
    EXPECT_EQ(screenPixel(12, 12), screenColour(0, 0, 255));
    EXPECT_EQ(screenPixel(16, 16), screenColour(0, 255, 0));
    EXPECT_EQ(screenPixel(100, 100), screenColour(255, 255, 255));
}

TEST_F(SceneTest, ViewportClipsObjectsAtItsEdgeAndSkipsThoseFarOut) {
    // The view covers screen pixels 100 to 149 both ways, and object positions count from its
    // corner.
    scene->addViewport(100, 100, 50, 50, 0, 0, 0, 0, nullptr, 0, 0);
    KivSurface* red = solidSurface(20, 20, 255, 0, 0);
    scene->surfaces = {red};
    // Lands on screen pixels 90 to 109, of which 100 to 109 are visible.
    scene->addObject(pictureOf(red, -10, -10), 1);  // half inside the view's corner
    // Lands on 145 to 164 across and 120 to 139 down, so it is cut after 149.
    scene->addObject(pictureOf(red, 45, 20), 1);    // across the right edge
    scene->render();
    EXPECT_EQ(screenPixel(105, 105), screenColour(255, 0, 0));
    EXPECT_EQ(screenPixel(99, 99), 0u);   // outside the view: clipped
    EXPECT_EQ(screenPixel(148, 125), screenColour(255, 0, 0));
    EXPECT_EQ(screenPixel(151, 125), 0u);
    EXPECT_EQ(screenPixel(110, 111), 0u);
}

TEST_F(SceneTest, BadFramesAndMissingSheetsDrawNothing) {
    scene->addViewport(0, 0, 320, 240, 0, 0, 0, 0, nullptr, 0, 0);
    KivSurface* red = solidSurface(20, 20, 255, 0, 0);
    auto* empty = new KivSurface;  // a bitmap that failed to load
    scene->surfaces = {red, empty};
    SceneObject* outside = pictureOf(red, 0, 0);
    // Points past the object's frames, so there is no picture to take.
    outside->frameIndex = 3;
    scene->addObject(outside, 1);
    auto* unloaded = new SceneObject;
    // The frame claims 20 by 20 pixels, but its surface holds no bitmap to copy from.
    unloaded->addFrame(Frame{empty, 0, 0, 20, 20});
    unloaded->shown = 1;
    scene->addObject(unloaded, 1);
    scene->render();
    EXPECT_EQ(screenPixel(5, 5), 0u);
}

TEST_F(SceneTest, FollowingCameraIsClampedToItsLimits) {
    auto* target = new SceneObject;
    target->width = target->height = 10;
    target->setPosition(1000, -50);
    scene->addObject(target, 1);
    // The limits run from 0 to 400 across and 0 to 300 down. The view is 100 wide, so its left
    // edge can go no further than 400 - 100 = 300, and the target's y of -50 is held at 0.
    scene->addViewport(0, 0, 100, 100, 0, 0, 400, 300, target, 0, 0);
    scene->render();
    EXPECT_EQ(scene->viewportAt(0).cameraX, 300);
    EXPECT_EQ(scene->viewportAt(0).cameraY, 0);
}

// Counts its advanceFrame calls.
class Animated : public SceneObject {
public:
    bool advanceFrame() override {
        ++advances;
        return true;
    }
    int advances = 0;
};

TEST_F(SceneTest, AnimationAdvancesOnlyWhenDueAndForShownOrScreenFixedObjects) {
    auto* shown = new Animated;
    shown->shown = 1;
    shown->frameDelay = 100;
    auto* still = new Animated;  // frameDelay 0 never animates
    still->shown = 1;
    auto* fixedHidden = new Animated;
    fixedHidden->screenFixed = 1;
    fixedHidden->frameDelay = 100;
    auto* hidden = new Animated;
    hidden->frameDelay = 100;
    for (SceneObject* object : {static_cast<SceneObject*>(shown), static_cast<SceneObject*>(still),
                              static_cast<SceneObject*>(fixedHidden), static_cast<SceneObject*>(hidden)}) {
        // Due 100 ms from now, so the first render comes too early for all four.
        object->nextFrameTime = machine.now + 100;
        scene->addObject(object, 1);
    }
    scene->render();
    EXPECT_EQ(shown->advances, 0);
    // The clock now equals nextFrameTime exactly, which already counts as due.
    machine.now += 100;
    scene->render();
    EXPECT_EQ(shown->advances, 1);
    // The next change is set one frameDelay after this render.
    EXPECT_EQ(shown->nextFrameTime, machine.now + 100);
    EXPECT_EQ(fixedHidden->advances, 1);
    EXPECT_EQ(still->advances, 0);
    EXPECT_EQ(hidden->advances, 0);
}

TEST_F(SceneTest, FrameLoopBeginsAFrameEvery15MsOnEitherKernelAndDoesNotCatchUp) {
    // The second frame runs 22 ms: the third follows at once, the rest
    // 15 ms apart again, whether a sleep takes what it asks or whole
    // 10 ms ticks and one more.
    for (uint32_t tick : {1u, 10u}) {
        SCOPED_TRACE("kernel tick " + std::to_string(tick));
        machine.kernelTickMs = tick;
        // Off the 10 ms grid, so sleeps on the coarse kernel do not line up with the frames by
        // luck. A sleep of 1 ms from 1003 wakes at 1020 there, past a frame due at 1018.
        machine.now = 1003;
        std::vector<uint32_t> starts;
        class Counter : public SceneObject {
        public:
            Counter(std::vector<uint32_t>& starts, SimulatedDevices& machine) : starts(starts), machine(machine) {}
            void update() override {
                starts.push_back(machine.now);
                // Makes the second frame overrun its 15 ms, as heavy work in an update would.
                if (starts.size() == 2) machine.now += 22;
                if (starts.size() == 6) CurrentScene->quit();
            }
            std::vector<uint32_t>& starts;
            SimulatedDevices& machine;
        };
        auto* looped = new TestScene;
        looped->addObject(new Counter(starts, machine), 1);
        looped->run();
        std::vector<uint32_t> intervals;
        for (size_t i = 1; i < starts.size(); ++i) intervals.push_back(starts[i] - starts[i - 1]);
        // Counted from the first frame, the starts are 0, 15, 37, 52, 67 and 82. A loop that
        // caught up would begin the fourth at 45, only 8 ms after the third.
        EXPECT_EQ(intervals, (std::vector<uint32_t>{15, 22, 15, 15, 15}));
        EXPECT_EQ(CurrentScene, nullptr);
        // The finished run leaves no current scene, but the fixture's own still exists and is
        // needed for the next round and the teardown.
        CurrentScene = scene;
    }
}

TEST_F(SceneTest, ASimulatedTenMsKernelSleepsInWholeTicksAndOneMore) {
    machine.kernelTickMs = 10;
    struct Case {
        uint32_t from, ms, wakes;
    };
    // The wake-up is the current tick plus the request rounded up to whole ticks plus one more.
    // From 1003, 11 ms needs two ticks, so 1000 + 20 + 10 = 1030, while 10 ms needs one and ends
    // at 1020.
    for (const Case& c : {Case{1000, 1, 1020}, Case{1003, 1, 1020}, Case{1009, 5, 1020}, Case{1003, 10, 1020},
                          Case{1003, 11, 1030}, Case{1000, 30, 1040}}) {
        SCOPED_TRACE(std::to_string(c.ms) + " ms from " + std::to_string(c.from));
        machine.now = c.from;
        machine.delay(c.ms);
        EXPECT_EQ(machine.now, c.wakes);
    }
}

TEST_F(SceneTest, QuitMeansTheFrameDrawsNothing) {
    scene->setBackground(solidSurface(320, 240, 255, 255, 255));
    // Blackened first, so the white background would show at once if render drew anything.
    SDL_FillRect(Screen, nullptr, 0);
    scene->quit();
    scene->render();
    EXPECT_EQ(screenPixel(0, 0), 0u);
}

TEST_F(SceneTest, EndOfAnOlderSceneLeavesTheNewestSuccessorCurrent) {
    auto* first = new TestScene;
    auto* second = new TestScene;
    scene->quit();
    Scene* ending = scene;
    // The fixture's destructor ends whatever scene points to. The old one is ended below, so the
    // pointer moves to the scene that remains.
    scene = second;
    ending->end();
    EXPECT_EQ(CurrentScene, second);
    first->end();
    // Neither of the older scenes may clear or replace CurrentScene when it ends, since second was
    // created last.
    EXPECT_EQ(CurrentScene, second);
}

}  // namespace
