/*
 * Checks how SDL key, button, hat and axis events turn into command codes that a scene hands to
 * its objects frame by frame. bind() adds a record aimed at the one Receiver, frame() queues
 * events on the simulated machine, runs a single scene update and returns the codes that arrived
 * in it, and the test compares that list. Held commands carry over from one frame() call to the
 * next, so the calls within a test form a sequence and cannot be reordered. Text printed during
 * updates piles up in output, which some tests search at the end.
 */
#include "framework/Scene.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Collects the command codes that reach it, frame by frame.
class Receiver : public SceneObject {
public:
    void handleInput(CommandRecord* command) override { received.push_back(command->command); }
    std::vector<int> received;
};

class InputTest : public testing::Test {
protected:
    InputTest() {
        // Matches the target that bind() writes, which is how a bound record finds this object.
        receiver->inputId = 1;
        scene->addObject(receiver, 1);
    }
    // The body runs before the members are destroyed, so the scene ends while the simulated
    // machine still exists.
    ~InputTest() override {
        if (scene) scene->end();
    }
    // The reference points into scene->commands, so a later bind() that makes the vector grow
    // would leave it dangling. Tests that bind several records therefore reserve room first. The
    // scene also holds pointers to pressed records, which the same reserve keeps valid.
    CommandRecord& bind(uint16_t command) {
        CommandRecord record;
        record.target = 1;
        record.command = command;
        record.repeat = 1;
        scene->commands.push_back(record);
        return scene->commands.back();
    }
    // Delivers the events and runs one frame; the codes received in it.
    std::vector<int> frame(std::initializer_list<SDL_Event> events = {}) {
        // All events carry the current simulated time, so they fall due together and in list order
        // for the update that follows.
        for (const SDL_Event& event : events) machine.at(machine.now, event);
        // Cleared before the update, so the result holds this frame's codes and none left from the
        // frame before.
        receiver->received.clear();
        output += capturedOutput([&] { scene->update(); });
        return receiver->received;
    }
    SimulatedDevices machine;
    TestScene* scene = new TestScene;
    Receiver* receiver = new Receiver;
    std::string output;
};

using Codes = std::vector<int>;

TEST_F(InputTest, KeyDownTwiceHoldsTwiceAndOneKeyUpReleasesBoth) {
    scene->commands.reserve(4);
    bind(5).key = SDLK_a;
    // A second key down without a key up between adds the record again, so its code arrives twice
    // per frame until the release.
    EXPECT_EQ(frame({keyEvent(true, SDLK_a), keyEvent(true, SDLK_a)}), (Codes{5, 5}));
    EXPECT_EQ(frame(), (Codes{5, 5}));
    // One key up drops both entries; if it dropped only one, this frame would still give one 5.
    EXPECT_EQ(frame({keyEvent(false, SDLK_a)}), Codes{});
}

TEST_F(InputTest, UnknownKeySymbolZeroPressesNothing) {
    bind(5);  // a record without a key
    // The event's symbol is 0 and the record names no key; the two must not count as a match.
    EXPECT_EQ(frame({keyEvent(true, 0)}), Codes{});
}

TEST_F(InputTest, RecordWithoutRepeatReachesOneFrameOnly) {
    CommandRecord& once = bind(6);
    once.key = SDLK_b;
    once.repeat = 0;
    EXPECT_EQ(frame({keyEvent(true, SDLK_b)}), Codes{6});
    // No key up was sent, so it is the repeat of 0 alone that ends the command after its first
    // frame.
    EXPECT_EQ(frame(), Codes{});
}

// The limits are strict on both sides: above 10000 presses, below 10000 releases, and 10000 itself
// changes nothing. The order of the frames matters, because the same value of 10000 gives no code
// before the press and keeps code 2 after it.
TEST_F(InputTest, AxisThresholds) {
    scene->commands.reserve(4);
    CommandRecord& right = bind(2);
    right.axisJoystick = 0;
    right.axisIndex = 0;
    right.axisValue = 1;
    EXPECT_EQ(frame({axisEvent(0, 0, 10000)}), Codes{});  // exactly 10000 does nothing
    EXPECT_EQ(frame({axisEvent(0, 0, 10001)}), Codes{2});
    EXPECT_EQ(frame({axisEvent(0, 0, 32767)}), Codes{2});  // already held: not twice
    EXPECT_EQ(frame({axisEvent(0, 0, 10000)}), Codes{2});  // neither presses nor releases
    EXPECT_EQ(frame({axisEvent(0, 0, -9999)}), Codes{2});  // the other side releases nothing
    // One below the limit and on the record's own side, so this releases, where -9999 just before
    // did not.
    EXPECT_EQ(frame({axisEvent(0, 0, 9999)}), Codes{});
    // A stick at rest reports exactly 0, which releases either side.
    CommandRecord& left = bind(3);
    left.axisJoystick = 0;
    left.axisIndex = 0;
    left.axisValue = -1;
    // Each side presses the record whose axisValue has its sign, 20000 giving code 2 and -20000
    // code 3, and the 0 that follows has to release whichever one is held.
    for (int16_t side : {20000, -20000}) {
        EXPECT_EQ(frame({axisEvent(0, 0, side)}), Codes{side > 0 ? 2 : 3});
        EXPECT_EQ(frame({axisEvent(0, 0, 0)}), Codes{});
        EXPECT_EQ(frame({axisEvent(0, 1, side)}), Codes{});  // another axis
        EXPECT_EQ(frame({axisEvent(0, 1, 0)}), Codes{});
    }
    // The line was printed in the second frame; it is still found here because output gathers the
    // text of every frame.
    EXPECT_NE(output.find("axis 0 0 10001\n"), std::string::npos);
}

TEST_F(InputTest, TapShorterThanAFrameReachesItsObjectsInThatFrameOnly) {
    // Pressed and released within one frame's events, by key, button, hat,
    // axis and stick direction; a press and release across frames as before.
    scene->commands.reserve(8);
    bind(1).key = SDLK_a;
    CommandRecord& button = bind(2);
    button.button = 13;
    button.buttonJoystick = 0;
    CommandRecord& hat = bind(3);
    hat.hatJoystick = 0;
    hat.hat = 0;
    hat.hatMask = SDL_HAT_UP;
    CommandRecord& axis = bind(4);
    axis.axisJoystick = 0;
    axis.axisIndex = 0;
    axis.axisValue = 1;
    CommandRecord& stick = bind(5);
    stick.button = 2;
    stick.buttonJoystick = 0;
    // Listed in the order of the bindings above, so the tap at index i belongs to code i + 1.
    const std::vector<std::pair<SDL_Event, SDL_Event>> taps = {
        {keyEvent(true, SDLK_a), keyEvent(false, SDLK_a)},
        {buttonEvent(true, 13), buttonEvent(false, 13)},
        {hatEvent(0, 0, SDL_HAT_UP), hatEvent(0, 0, SDL_HAT_CENTERED)},
        {axisEvent(0, 0, 32767), axisEvent(0, 0, 0)},
        {buttonEvent(true, 2), buttonEvent(false, 2)},
    };
    for (size_t i = 0; i < taps.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        const int code = static_cast<int>(i) + 1;
        // The release comes before the update has handed anything out, yet the press must still be
        // delivered once.
        EXPECT_EQ(frame({taps[i].first, taps[i].second}), Codes{code});
        EXPECT_EQ(frame(), Codes{});
        EXPECT_EQ(frame({taps[i].first}), Codes{code});
        EXPECT_EQ(frame({taps[i].second}), Codes{});
        // Released and pressed again within a frame: still held after it.
        EXPECT_EQ(frame({taps[i].first}), Codes{code});
        // The release and the new press share a frame, and the code arrives once, not once for the
        // old hold and once for the new. The next frame shows that the later press is the one that
        // stays.
        EXPECT_EQ(frame({taps[i].second, taps[i].first}), Codes{code});
        EXPECT_EQ(frame(), Codes{code});
        EXPECT_EQ(frame({taps[i].second}), Codes{});
    }
}

TEST_F(InputTest, HatDiagonalsTakeTheClockwiseDirection) {
    scene->commands.reserve(4);
    const uint8_t masks[] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
    for (uint8_t mask : masks) {
        // The mask doubles as the command code, so the expected lists can be written with the SDL
        // hat constants.
        CommandRecord& record = bind(mask);
        record.hatJoystick = 0;
        record.hat = 0;
        record.hatMask = mask;
    }
    EXPECT_EQ(frame({hatEvent(0, 0, SDL_HAT_UP)}), Codes{SDL_HAT_UP});
    // Up and right together count as right, the clockwise one of the two. Right is added while up
    // stays held, hence both codes.
    EXPECT_EQ(frame({hatEvent(0, 0, SDL_HAT_RIGHTUP)}), (Codes{SDL_HAT_UP, SDL_HAT_RIGHT}));
    // Leaving the diagonal for plain right drops up and adds right a second time, so right arrives
    // twice. Centring the hat then clears everything.
    EXPECT_EQ(frame({hatEvent(0, 0, SDL_HAT_RIGHT)}), (Codes{SDL_HAT_RIGHT, SDL_HAT_RIGHT}));
    EXPECT_EQ(frame({hatEvent(0, 0, SDL_HAT_CENTERED)}), Codes{});
    EXPECT_EQ(frame({hatEvent(0, 0, SDL_HAT_LEFTDOWN)}), Codes{SDL_HAT_LEFT});
    // Left and down together are 8 + 4 = 12, and the second printed line shows the direction
    // chosen, 8 for left.
    EXPECT_NE(output.find("hat 0 0 12\n->8\n"), std::string::npos);
}

TEST_F(InputTest, LastPressedStraightStickDirectionWinsAndADiagonalBlocks) {
    scene->commands.reserve(4);
    for (uint8_t button : {0, 2}) {
        // The code is the button number plus one: button 0 gives code 1 and button 2 gives code 3.
        CommandRecord& record = bind(button + 1);
        record.button = button;
        record.buttonJoystick = 0;
    }
    EXPECT_EQ(frame({buttonEvent(true, 2)}), Codes{3});
    // Button 2 is still down but gives way to the later button 0. It comes back with code 3 once
    // button 0 is released, without a new press.
    EXPECT_EQ(frame({buttonEvent(true, 0)}), Codes{1});
    EXPECT_EQ(frame({buttonEvent(false, 0)}), Codes{3});
    EXPECT_EQ(frame({buttonEvent(true, 1)}), Codes{});  // a diagonal yields nothing
    EXPECT_EQ(frame({buttonEvent(false, 1)}), Codes{3});
    EXPECT_NE(output.find("button 0 2\ndown:2\n"), std::string::npos);
    EXPECT_NE(output.find("up:0\n"), std::string::npos);
}

TEST_F(InputTest, EveryPressAndReleaseIsDatedWhenItsInputWasTaken) {
    scene->commands.reserve(4);
    CommandRecord& key = bind(5);
    key.key = SDLK_a;
    CommandRecord& stick = bind(6);
    stick.button = 2;
    stick.buttonJoystick = 0;
    // Taken by turns of the wait before the frame, each at its own time.
    const uint32_t from = machine.now;
    const std::vector<std::pair<uint32_t, SDL_Event>> inputs = {
        {3, keyEvent(true, SDLK_a)}, {8, keyEvent(false, SDLK_a)}, {11, buttonEvent(true, 2)}};
    for (const auto& [after, event] : inputs) {
        // The clock moves before the event is queued and pumped, because the time of the pump is
        // what the edge must carry. The frame itself runs later, at 15.
        machine.now = from + after;
        machine.at(machine.now, event);
        machine.pumpEvents();
    }
    machine.now = from + 15;
    EXPECT_EQ(frame(), (Codes{5, 6}));  // the tap still reaches its object once
    // Times are taken relative to from, and records are compared by address, so the expected lists
    // can name key and stick directly.
    auto edges = [&] {
        std::vector<std::tuple<const CommandRecord*, uint32_t, bool>> found;
        for (const CommandEdge& edge : scene->commandEdges) found.emplace_back(edge.record, edge.at - from, edge.down);
        return found;
    };
    using Edges = std::vector<std::tuple<const CommandRecord*, uint32_t, bool>>;
    EXPECT_EQ(edges(), (Edges{{&key, 3, true}, {&key, 8, false}, {&stick, 11, true}}));
    machine.now = from + 30;
    EXPECT_EQ(frame(), Codes{6});
    // The list covers the latest frame only: the three edges of the previous one are gone, though
    // the stick is still held.
    EXPECT_TRUE(edges().empty());  // held on: nothing new
    machine.now = from + 40;
    // frame() queues the release at the current time, so its edge is dated 40.
    EXPECT_EQ(frame({buttonEvent(false, 2)}), Codes{});
    EXPECT_EQ(edges(), (Edges{{&stick, 40, false}}));
}

TEST_F(InputTest, ButtonEightQuitsEvenWhenBound) {
    CommandRecord& record = bind(9);
    record.button = 8;
    record.buttonJoystick = 0;
    // Quitting does not swallow the command: the bound code arrives in the same frame that stops
    // the scene.
    EXPECT_EQ(frame({buttonEvent(true, 8)}), Codes{9});
    EXPECT_FALSE(scene->running);
}

TEST_F(InputTest, EscapeQuits) {
    frame({keyEvent(true, SDLK_ESCAPE)});
    EXPECT_FALSE(scene->running);
}

// The music volume decides for both. From 100 and 100, up gives 112 and 112; with music set to 12,
// down gives 0 and 100; with music at 11, down sets both to 0, even though the channels still
// stood at 100.
TEST_F(InputTest, VolumeKeysStepByTwelveAndStopAtZero) {
    Mix_VolumeMusic(100);
    Mix_Volume(-1, 100);
    frame({buttonEvent(true, 16)});
    // Passing -1 as the volume reads it without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 112);
    EXPECT_EQ(Mix_Volume(-1, -1), 112);
    Mix_VolumeMusic(12);  // above 11: both go down by 12
    frame({buttonEvent(true, 17)});
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 100);
    Mix_VolumeMusic(11);
    // Button 17 was not released in between; a further down event is enough for another step.
    frame({buttonEvent(true, 17)});
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    EXPECT_NE(output.find("volup\n"), std::string::npos);
    EXPECT_NE(output.find("voldown\n"), std::string::npos);
    // The mixer's volumes are global and outlive the test, so they go back to the maximum of 128.
    Mix_VolumeMusic(128);
    Mix_Volume(-1, 128);
}

TEST_F(InputTest, MapBindingAVolumeButtonDisablesTheVolumeKeys) {
    CommandRecord record;
    // Button 16 is the one that raises the volume when no map claims it.
    record.button = 16;
    ScratchFolder folder;
    FILE* file = fopen("volume-map", "wb");
    writeCommandRecord(file, record);
    // Closing writes out the buffered record, which has to be on disk before loadCommands reads
    // it.
    fclose(file);
    const std::string said = capturedOutput([&] { ASSERT_TRUE(scene->loadCommands("volume-map")); });
    EXPECT_EQ(said, "sound control disabled\n");
    Mix_VolumeMusic(50);
    frame({buttonEvent(true, 16)});
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);
    // The loading message went into said, so output holds only what the frame printed.
    EXPECT_EQ(output.find("volup"), std::string::npos);
    Mix_VolumeMusic(128);
}

TEST_F(InputTest, DesktopKeysStandForTheButtonsTheMapBinds) {
    scene->commands.reserve(4);
    CommandRecord& select = bind(10);
    select.button = 13;
    select.buttonJoystick = 0;
    CommandRecord& left = bind(1);
    left.button = 15;  // the game map: Left arrow stands for button 15
    left.buttonJoystick = 0;
    EXPECT_EQ(frame({keyEvent(true, SDLK_RETURN)}), Codes{10});
    EXPECT_EQ(frame({keyEvent(false, SDLK_RETURN)}), Codes{});
    EXPECT_EQ(frame({keyEvent(true, SDLK_LEFT)}), Codes{1});
    EXPECT_EQ(frame({keyEvent(false, SDLK_LEFT)}), Codes{});
    // Backspace delivers no code but quits, which is why it comes last.
    EXPECT_EQ(frame({keyEvent(true, SDLK_BACKSPACE)}), Codes{});
    EXPECT_FALSE(scene->running);
}

// What an arrow key stands for depends on the map. Here the down arrow reaches a record on button
// 4, a stick direction, whereas the left arrow above reached button 15 because the map bound that
// one.
TEST_F(InputTest, DesktopArrowsActAsStickDirectionsWithTheMenuMap) {
    CommandRecord& down = bind(4);
    down.button = 4;
    down.buttonJoystick = 0;
    EXPECT_EQ(frame({keyEvent(true, SDLK_DOWN)}), Codes{4});
    EXPECT_EQ(frame(), Codes{4});  // held: every frame
    EXPECT_EQ(frame({keyEvent(false, SDLK_DOWN)}), Codes{});
}

TEST_F(InputTest, LearnedButtonsArePlainButtonsEvenOnTheStickNumbers) {
    scene->commands.reserve(4);
    CommandRecord& stickLeft = bind(1);
    stickLeft.button = 2;
    stickLeft.buttonJoystick = 0;
    for (uint16_t code : {7, 8}) {
        CommandRecord& learned = bind(code);
        learned.button = static_cast<uint8_t>(code - 6);  // buttons 1 and 2 of joystick 0
        learned.buttonJoystick = 0;
        // This marks the record as a plain button. Without it, buttons 1 and 2 would be read as
        // stick directions, where 1 is a diagonal that blocks and a later press replaces an
        // earlier one.
        learned.buttonEventType = ButtonEventType;
    }
    // Held together and each until its own release; button 1 is no diagonal here.
    EXPECT_EQ(frame({buttonEvent(true, 1)}), Codes{7});
    // Code 1 is missing although stickLeft also names button 2 of joystick 0: the learned record
    // takes the press for itself.
    EXPECT_EQ(frame({buttonEvent(true, 2)}), (Codes{7, 8}));
    EXPECT_EQ(frame(), (Codes{7, 8}));
    EXPECT_EQ(frame({buttonEvent(false, 1)}), Codes{8});
    EXPECT_EQ(frame({buttonEvent(false, 2)}), Codes{});
    // The same number on another joystick, and the key standing in for the
    // console's stick, keep the console's meaning.
    EXPECT_EQ(frame({buttonEvent(true, 2, 1)}), Codes{1});
    EXPECT_EQ(frame({buttonEvent(false, 2, 1)}), Codes{});
    EXPECT_EQ(frame({keyEvent(true, SDLK_LEFT)}), Codes{1});
    EXPECT_EQ(frame({keyEvent(false, SDLK_LEFT)}), Codes{});
}

}  // namespace
