// steplane-keymap --calibrate with presses pushed at a known lag behind
// the clicks, through the scene's own loop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framework/SceneObject.h"
#include "framework/StepItem.h"
#include "keymap/CalibrateScene.h"
#include "simulation/SimulatedDevices.h"
#include "library/Settings.h"
#include "charts/StepSongItem.h"
#include "support/GameWorld.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

class CalibrateTest : public testing::Test {
protected:
    CalibrateTest() {
        writeMenuArt();
        copyStandardCommands();
        writeFile("res/options", std::string("\xff\x00\x01\x00\x60", 5));
    }
    ~CalibrateTest() override {
        while (CurrentScene) CurrentScene->end();
    }
    // Starts the scene; click k of the track sounds at clickAt(k).
    void start() {
        scene = new CalibrateScene(session);
        output += capturedOutput([&] { scene->init(); });
        ASSERT_EQ(machine.channels.size(), 1u);
    }
    uint32_t clickAt(int k) const { return machine.channels[0].start + FirstClickMs + ClickPeriodMs * k; }
    void pressAt(uint32_t at) {
        machine.buttonAt(at, true, gameButton(DirectionUp));
        machine.buttonAt(at + 80, false, gameButton(DirectionUp));
    }
    void run() {
        output += capturedOutput([&] { scene->run(); });
        scene = nullptr;
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    Session session;  // fresh for each test: the offset the scene stores
    CalibrateScene* scene = nullptr;
    std::string output;
};

TEST_F(CalibrateTest, StoresTheLagOfThePressesBehindTheClicks) {
    // On a desktop's kernel and on one that sleeps in 10 ms ticks alike:
    // presses are dated as they arrive, not by the loop's sleeps.
    for (const auto& [tick, lag] : {std::pair{1u, 0}, {1u, 37}, {1u, 120}, {1u, -25}, {10u, 13}, {10u, -7}}) {
        SCOPED_TRACE("lag " + std::to_string(lag) + ", kernel tick " + std::to_string(tick));
        machine.kernelTickMs = tick;
        session.options.audioOffsetMs = 999;
        std::remove("res/settings");
        start();
        pressAt(clickAt(1) + lag);  // during the count-in: not counted
        for (int k = CountInClicks; k < CountInClicks + PressesWanted; ++k) {
            // Presses scattered 9 ms either side of the lag, one far off, one doubled.
            const int jitter = k == 9 ? 100 : (k % 2 ? 9 : -9);
            pressAt(clickAt(k) + lag + jitter);
            if (k == 12) pressAt(clickAt(k) + lag + 60);
        }
        run();
        EXPECT_NEAR(session.options.audioOffsetMs, lag, 1);
        EXPECT_EQ(readFile("res/settings"), "offset=" + std::to_string(session.options.audioOffsetMs) + "\n");
        PlayerOptions stored;
        capturedOutput([&] { readSettings(stored); });
        EXPECT_NEAR(stored.audioOffsetMs, lag, 2);
    }
    EXPECT_NE(output.find("calibration: offset -25 ms (median of 16 presses), stored in ./res/settings\n"),
              std::string::npos);
    EXPECT_EQ(readFile("res/options"), std::string("\xff\x00\x01\x00\x60", 5));
}

TEST_F(CalibrateTest, TheBuffersLatencyIsNoPartOfTheOffset) {
    // Buffers of 20 ms: a sound is heard 30 ms after it is handed over, on average.
    machine.bufferFrames = 441;
    start();
    for (int k = CountInClicks; k < CountInClicks + PressesWanted; ++k) pressAt(clickAt(k) + 30 + 25);
    run();
    EXPECT_EQ(session.options.audioOffsetMs, 25);
}

TEST_F(CalibrateTest, TooFewPressesOrEscapeStoreNothing) {
    start();
    for (int k = CountInClicks; k < CountInClicks + 5; ++k) pressAt(clickAt(k) + 30);
    run();
    EXPECT_NE(output.find("calibration: only 5 of 16 presses, nothing stored\n"), std::string::npos);
    EXPECT_EQ(readFile("res/settings"), "");

    start();
    for (int k = CountInClicks; k < CountInClicks + 8; ++k) pressAt(clickAt(k) + 30);
    // Eight presses are in by then, and Escape comes two clicks after the last one, so the run
    // ends short of sixteen.
    machine.keyAt(clickAt(CountInClicks + 9), true, SDLK_ESCAPE);
    run();
    EXPECT_EQ(readFile("res/settings"), "");
    EXPECT_EQ(machine.channels.size(), 0u);  // the clicks stopped with the scene
}

TEST_F(CalibrateTest, WithoutSoundItRefusesAndStoresNothing) {
    for (bool open : {false, true}) {
        machine.audioOpen = open;
        machine.heard = false;  // open or not, nobody hears it
        auto* refused = new CalibrateScene(session);
        output = capturedOutput([&] { refused->init(); });
        EXPECT_NE(output.find("calibration needs sound: no sound device found\n"), std::string::npos);
        EXPECT_EQ(refused->shown.back(), "Calibration needs sound: no sound device.");
        expectEveryLineFits(refused);
        EXPECT_EQ(machine.channels.size(), 0u);  // no click is played
        output += capturedOutput([&] { refused->run(); });
        EXPECT_FALSE(std::filesystem::exists("res/settings"));
    }
}

TEST_F(CalibrateTest, TheBeatFlashesOnEveryClick) {
    start();
    StepItem* flash = scene->flash;
    ASSERT_NE(flash, nullptr);
    for (int k : {0, 5, 20}) {
        // The clock is set by hand and jumps over whole clicks between rounds, so the flash has to
        // follow from the time and not from frames counted. It is lit 30 ms after a click and dark
        // again by 300 ms.
        machine.now = clickAt(k) + 30;
        scene->update();
        EXPECT_TRUE(flash->shown) << k;
        machine.now = clickAt(k) + 300;
        scene->update();
        EXPECT_FALSE(flash->shown) << k;
    }
    scene->end();
    scene = nullptr;
}

TEST(ClickTrack, ClicksStartWhereTheSceneCountsThem) {
    const int rate = 22050;
    const std::vector<int16_t> track = clickTrack(rate, 1);
    // Peak absolute sample between two times, turned into indices at the track's rate: 5 ms is
    // about 110 samples. at() throws if the track is shorter than its last click needs, or if a
    // window begins before time 0.
    auto loudest = [&](double fromMs, double toMs) {
        int peak = 0;
        for (long i = std::lround(fromMs * rate / 1000); i < std::lround(toMs * rate / 1000); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(track.at(static_cast<size_t>(i)))));
        }
        return peak;
    };
    for (int k = 0; k < TrackClicks; ++k) {
        const double at = FirstClickMs + ClickPeriodMs * k;
        // Near silence for 100 ms before and a loud sample within 5 ms after pin each click's
        // onset to the time the scene measures presses from.
        EXPECT_LT(loudest(at - 100, at), 30) << "before click " << k;
        EXPECT_GT(loudest(at, at + 5), 3000) << "click " << k;
    }
}

TEST_F(CalibrateTest, PanelsThatAFullObjectListRefusedAreNotTouched) {
    scene = new CalibrateScene(session);
    // A list already full deletes every panel the scene adds.
    for (int i = 0; i < UINT16_MAX; ++i) scene->objects.push_back({new SceneObject, 100});
    output += capturedOutput([&] { scene->init(); });
    pressAt(machine.now + 5);
    output += capturedOutput([&] {
        for (int ms = 0; ms < 120; ++ms) {
            ++machine.now;
            scene->update();
        }
    });
    EXPECT_TRUE(scene->lags.empty());
    EXPECT_TRUE(scene->running);
    scene->end();
    scene = nullptr;
}

}  // namespace
