// A held menu command's ramp, frame by frame, and the song select scrolled
// and its speed stepped by held inputs.
#include "MenuHarness.h"
#include "library/Settings.h"
#include "menuparts/HeldRepeat.h"
#include "menuparts/MenuList.h"

namespace {

// The frames, from 0, in which a command held from frame 0 to frame frames-1 steps.
std::vector<uint32_t> stepFrames(uint32_t frames) {
    HeldRepeat ramp;
    std::vector<uint32_t> steps;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        if (ramp.step(MenuDown, frame)) steps.push_back(frame);
    }
    return steps;
}

size_t stepsBetween(const std::vector<uint32_t>& steps, uint32_t from, uint32_t to) {
    return std::count_if(steps.begin(), steps.end(), [&](uint32_t f) { return f >= from && f < to; });
}

TEST(HeldRepeat, AHeldCommandStepsSoonerTheLongerItIsHeld) {
    const std::vector<uint32_t> steps = stepFrames(300);
    EXPECT_EQ(std::vector<uint32_t>(steps.begin(), steps.begin() + 7),
              (std::vector<uint32_t>{0, 10, 20, 30, 40, 45, 50}));
    const struct {
        uint32_t from, to;
        size_t steps;
    } windows[] = {{0, 40, 4}, {40, 100, 12}, {100, 200, 34}, {200, 300, 49}};
    for (const auto& w : windows) EXPECT_EQ(stepsBetween(steps, w.from, w.to), w.steps) << w.from;
}

TEST(HeldRepeat, ALetGoCommandStartsAfreshAndEachCommandHasItsOwnRamp) {
    HeldRepeat ramp;
    EXPECT_TRUE(ramp.step(MenuDown, 5));
    EXPECT_FALSE(ramp.step(MenuDown, 5));  // a second input bound to it, in the same frame
    EXPECT_FALSE(ramp.step(MenuDown, 6));
    EXPECT_TRUE(ramp.step(MenuUp, 6));     // its own ramp
    EXPECT_TRUE(ramp.step(MenuDown, 8));   // not held in frame 7: a new press steps at once
    EXPECT_FALSE(ramp.step(MenuDown, 9));
    for (uint32_t frame = 7; frame < 17; ++frame) ramp.step(MenuUp, frame);
    EXPECT_FALSE(ramp.step(MenuUp, 17));  // stepped at 16, ten frames after 6
}

// Frames of the song select run 16 ms apart, one ramp frame each.
TEST_F(MenuTest, AHeldDirectionScrollsFasterAndThePreviewWaitsForItsStop) {
    for (int i = 100; i < 180; ++i) writeSong("songs/M/" + std::to_string(i), "T" + std::to_string(i));
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);  // past the start gate
    const size_t previews = machine.musicLoaded.size();
    const uint32_t heldFrames = 150;
    machine.keyAt(machine.now + 1, true, SDLK_DOWN);
    frames(songs, 16 * heldFrames);
    EXPECT_EQ(songs->menuList->current->index, stepsBetween(stepFrames(heldFrames), 0, heldFrames));
    EXPECT_EQ(machine.musicLoaded.size(), previews);  // none of the songs passed played
    machine.keyAt(machine.now + 1, false, SDLK_DOWN);
    frames(songs, 64);
    EXPECT_EQ(machine.musicLoaded.size(), previews + 1);
    // A DWI title's ";" is a space of its own.
    EXPECT_EQ(textAt(songs, 80), "T" + std::to_string(100 + songs->menuList->current->index) + " ");  // the highlighted row
}

TEST_F(MenuTest, AHeldSpeedButtonStepsFasterStopsAtEitherEndAndIsStoredWhenLetGo) {
    writeSong("songs/M/a", "A");
    writeFile("res/settings", "offset=0\n");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    const std::vector<uint32_t> ramp = stepFrames(100);
    machine.keyAt(machine.now + 1, true, SDLK_s);
    frames(songs, 16 * 100);
    // x1 on by one quarter a step while held; nothing stored yet.
    EXPECT_EQ(session.options.speed, ScrollSpeed::followingTempo(4 + static_cast<int>(ramp.size())));
    EXPECT_EQ(readFile("res/settings"), "offset=0\n");
    frames(songs, 16 * 1000);  // on past x8 into the constant speeds, and to their end
    EXPECT_EQ(textAt(songs, 24), "C1000  Life normal  By title");
    machine.keyAt(machine.now + 1, false, SDLK_s);
    frames(songs, 32);
    EXPECT_EQ(readFile("res/settings"), "offset=0\nspeed=C1000\nlife=normal\nreverse=off\norder=title\n");
    // A fresh press at the end stays there too; Shift+S held runs back to x0.5 and stops.
    tap(machine, machine.now, SDLK_s);
    frames(songs, 200);
    EXPECT_EQ(session.options.speed, ScrollSpeed::constant(1000));
    machine.keyAt(machine.now + 1, true, ShiftedKey | SDLK_s);
    frames(songs, 16 * 1000);
    machine.keyAt(machine.now + 1, false, SDLK_s);  // Shift let go first
    frames(songs, 32);
    EXPECT_EQ(textAt(songs, 24), "x0.5  Life normal  By title");
    EXPECT_EQ(readFile("res/settings"), "offset=0\nspeed=x0.5\nlife=normal\nreverse=off\norder=title\n");
    const size_t steps = stepsBetween(stepFrames(50), 0, 50);
    machine.keyAt(machine.now + 1, true, SDLK_s);
    frames(songs, 16 * 50);
    machine.keyAt(machine.now + 1, false, SDLK_s);
    frames(songs, 32);
    EXPECT_EQ(session.options.speed, ScrollSpeed::followingTempo(2 + static_cast<int>(steps)));
}

}  // namespace
