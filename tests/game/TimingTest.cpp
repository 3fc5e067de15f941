// The audio offset moves the song clock, and every judged tap's timing
// error is summed up for the console and the results screen.
#include "GameHarness.h"
#include "library/Settings.h"

namespace {

class TimingTest : public GameTest {
protected:
    // Ticks at which the song's music was handed to the mixer.
    uint32_t musicStart() const { return machine.feedStart; }
    void pressAtTicks(int direction, uint32_t at, uint32_t holdMs = 100) {
        machine.buttonAt(at, true, gameButton(direction));
        machine.buttonAt(at + holdMs, false, gameButton(direction));
    }
    // Runs the game to its end; the results scene it made, still alive.
    StepEndGame* playToResults(std::string& output) {
        output = capturedOutput([&] { game->run(); });
        game = nullptr;
        return dynamic_cast<StepEndGame*>(CurrentScene);
    }
};

// With a gap of 2128 ms the first tap is due 2000 ms into the music.
const std::string OneTap = "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:4;\n";

TEST_F(TimingTest, APressAtTheStepTimePlusTheOffsetIsMarvelous) {
    for (int32_t offset : {0, 96, -48, 160, 100, 1000}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        session.options.audioOffsetMs = offset;
        loadTestSong(session, OneTap, 4000);
        start();
        EXPECT_EQ(game->songStartTicks(), musicStart() + static_cast<uint32_t>(offset));
        pressAtTicks(DirectionLeft, musicStart() + 2000 + offset);
        const GameOutcome o = play();
        EXPECT_EQ(o.counts().marvelous, 1);
        EXPECT_EQ(o.counts().missed, 0);
    }
}

TEST_F(TimingTest, WithoutTheOffsetThePressIsJudgedByItsDistanceFromTheHeardStep) {
    session.options.audioOffsetMs = 96;
    loadTestSong(session, OneTap, 4000);
    start();
    // Pressed when the mixer plays the step, 96 ms before it is heard: Good.
    pressAtTicks(DirectionLeft, musicStart() + 2000, 200);
    std::string output;
    StepEndGame* results = playToResults(output);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->result().summary.good, 1u);
    EXPECT_EQ(results->result().summary.timing.meanMs, -96);
    EXPECT_NE(output.find("timing: 96 ms early on average, spread 0 ms, over 1 step\n"), std::string::npos);
    results->end();
}

TEST_F(TimingTest, ArrowsReachEveryPositionExactlyTheOffsetLater) {
    // Arrow x at music time 1500 + offset, for each offset, against no offset.
    std::vector<int> positions;
    for (int32_t offset : {0, 100, -37, 250}) {
        session.options.audioOffsetMs = offset;
        loadTestSong(session, OneTap, 4000);
        start();
        machine.now = musicStart() + 1500 + static_cast<uint32_t>(offset);
        capturedOutput([&] { game->update(); });
        int x = INT32_MIN;
        for (auto& entry : game->objects) {
            if (auto* arrow = dynamic_cast<StepArrow*>(entry.first)) x = arrow->x;
        }
        positions.push_back(x);
        game->end();
        game = nullptr;
        if (CurrentScene) CurrentScene->end();
    }
    // 500 ms before the step at 125 BPM: 500 x 64 / 480 pixels right of the pads.
    EXPECT_EQ(positions, std::vector<int>(4, 24 + 66));
}

TEST_F(TimingTest, MeanAndSpreadOfTheSignedErrorsOnTheConsoleAndTheResults) {
    // Taps every beat from 2000 ms; presses 32 late, 16 early, 48 late, on time.
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:40404040;\n", 6000);
    start();
    const int errors[] = {32, -16, 48, 0};
    for (int i = 0; i < 4; ++i) pressAtTicks(DirectionLeft, musicStart() + 2000 + 480 * i + errors[i]);
    std::string output;
    StepEndGame* results = playToResults(output);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->result().summary.perfect + results->result().summary.marvelous + results->result().summary.great, 4u);
    // Mean 16; squares average 896, less 256: 640, spread 25.3.
    EXPECT_NE(output.find("timing: 16 ms late on average, spread 25 ms, over 4 steps\n"), std::string::npos)
        << output;
    EXPECT_EQ(results->result().summary.timing.meanMs, 16);
    EXPECT_EQ(results->result().summary.timing.steps, 4u);
    results->end();
}

TEST_F(TimingTest, MissesAreNotTimedAndAGameWithoutJudgedTapsSaysSo) {
    loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:4040;\n", 4000);
    start();
    std::string output;
    StepEndGame* results = playToResults(output);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->result().summary.missed, 2u);
    EXPECT_EQ(results->result().summary.timing.steps, 0u);
    EXPECT_NE(output.find("timing: no steps judged\n"), std::string::npos);
    results->end();
}

}  // namespace
