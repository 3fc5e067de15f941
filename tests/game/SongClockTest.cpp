// The song clock follows the sound: the frames the mixer has taken, less
// its buffers' latency, whatever the sound card's own clock does; and the
// music's decode keeps ahead of the mixer at the console's frame rate, its
// time charged.
#include "GameHarness.h"
#include "support/Fixtures.h"

#include <cstdlib>

namespace {

// A tap every two seconds at 120 BPM from 1 s on, for the given minutes.
std::string sparseTaps(int minutes) {
    std::string notes = "4";
    for (int k = 1; k < minutes * 30; ++k) notes += "00000004";
    return "#BPM:120;\n#GAP:1128;\n#SINGLE:BASIC:1:" + notes + ";\n";
}

// A tap every beat at 120 BPM from 0.5 s on, for the given seconds.
std::string beatTaps(int seconds) {
    std::string notes;
    for (int k = 0; k < seconds * 2 - 2; ++k) notes += "40";
    return "#BPM:120;\n#GAP:628;\n#SINGLE:BASIC:1:" + notes + ";\n";
}

class SongClockTest : public GameTest {
protected:
    // The session's song with the chart given and a 44.1 kHz stereo tone of
    // the given length as its music, in the format of name's extension.
    void loadToneSong(const std::string& dwi, const std::string& name, double seconds) {
        loadTestFolder(session, {{"song.dwi", dwi}}, -1);
        std::remove("songs/Test/song/song.ogg");
        session.songToPlay.musicPath = "songs/Test/song/" + name;
        ASSERT_TRUE(makeTone(session.songToPlay.musicPath, 44100, 2, seconds));
    }
    // The tick, nearest in whole ms, at which the listener hears song ms.
    uint32_t heardTick(double songMs) const {
        uint32_t tick = machine.feedStart;
        while (machine.heardMsAt(tick + 1000) < songMs) tick += 1000;
        while (machine.heardMsAt(tick + 1) <= songMs) ++tick;
        return songMs - machine.heardMsAt(tick) < machine.heardMsAt(tick + 1) - songMs ? tick : tick + 1;
    }
    // The game through frames begun every periodMs (when the frame's own
    // work leaves time for it), as the console's kernel ticks them.
    GameOutcome playInFrames(uint32_t periodMs, double& meanFrameMs) {
        GameOutcome outcome;
        uint32_t frames = 0;
        const uint32_t first = machine.now;
        outcome.output = capturedOutput([&] {
            while (game->running) {
                const uint32_t begun = machine.now;
                game->update();
                game->render();
                game->idle();
                ++frames;
                const uint32_t spent = machine.now - begun;
                machine.delay(spent < periodMs ? periodMs - spent : 1);
            }
            game->end();
        });
        meanFrameMs = frames ? static_cast<double>(machine.now - first) / frames : 0;
        game = nullptr;
        if (auto* results = dynamic_cast<StepEndGame*>(CurrentScene)) {
            outcome.results = true;
            outcome.result = results->result();
        }
        if (CurrentScene) CurrentScene->end();
        return outcome;
    }
};

TEST_F(SongClockTest, OverTenMinutesWithTheSoundCardsClockOffTheClockFollowsTheSound) {
    for (double skew : {300.0, -300.0}) {
        SCOPED_TRACE("sound card " + std::to_string(skew) + " ppm");
        machine.bufferFrames = 128;  // the console's buffers: 5.8 ms each at 22050 Hz
        machine.skewPpm = skew;
        loadTestSong(session, sparseTaps(10), 10 * 60 * 1000 + 2000);
        const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
        ASSERT_EQ(steps.size(), 300u);
        start();
        // Every step pressed the moment it is heard, the tap dated by the
        // game's clock at that tick (as the press's arrival is dated).
        std::vector<uint32_t> pressTicks;
        for (const PlannedStep& step : steps) {
            pressTicks.push_back(heardTick(step.time));
            machine.buttonAt(pressTicks.back(), true, gameButton(DirectionLeft));
            machine.buttonAt(pressTicks.back() + 60, false, gameButton(DirectionLeft));
        }
        double worstError = 0;
        int32_t worstJump = 0;
        size_t checked = 0;
        bool seen = false;
        int32_t lastSong = 0;
        uint32_t lastTick = 0;
        machine.watchers.push_back([&] {
            if (!game || CurrentScene != game || !game->running) return false;
            for (; checked < pressTicks.size() && pressTicks[checked] <= machine.now; ++checked) {
                const double error = game->songTimeAt(pressTicks[checked]) - machine.heardMsAt(pressTicks[checked]);
                worstError = std::max(worstError, std::abs(error));
            }
            const int32_t song = game->songTimeAt(machine.now);
            if (seen) worstJump = std::max(worstJump, std::abs(song - lastSong - static_cast<int32_t>(machine.now - lastTick)));
            seen = true;
            lastSong = song;
            lastTick = machine.now;
            return false;
        });
        const GameOutcome outcome = play();
        machine.watchers.clear();
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.result.won, 1);
        EXPECT_EQ(outcome.counts().missed, 0);
        EXPECT_EQ(checked, pressTicks.size());
        // Against the ticks alone the sound moves 180 ms over the song.
        EXPECT_LE(worstError, 2.0);
        EXPECT_LE(worstJump, 2);  // a millisecond a frame, and the rounding
        session.songToPlay.clearCharts();
    }
}

TEST_F(SongClockTest, ASongStartsHeardTheBuffersLatencyAfterTheMixerTakesIt) {
    machine.bufferFrames = 441;  // 20 ms buffers
    loadTestSong(session, sparseTaps(1), 70000);
    start();
    // Before any buffer: one and a half buffers on average; the first
    // buffer, taken at once here, is heard one buffer later, which the
    // clock reaches a millisecond a frame at most.
    EXPECT_EQ(game->songTimeAt(machine.feedStart + 30), 0);
    machine.now = machine.feedStart + 2000;
    capturedOutput([&] {
        for (int frame = 0; frame < 40; ++frame) {
            game->update();
            machine.delay(15);
        }
    });
    EXPECT_NEAR(game->songTimeAt(machine.now), machine.heardMsAt(machine.now), 1);
    EXPECT_NEAR(game->songTimeAt(machine.feedStart + 20), 0, 1);
}

TEST_F(SongClockTest, AThreeMinuteSongNeverWaitsForItsDecodeAtTheConsolesFrameRate) {
    const struct {
        const char* music;
        uint32_t frameMs;
    } cases[] = {{"song.ogg", 40}, {"song.ogg", 15}, {"song.mp3", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.music) + " at " + std::to_string(c.frameMs) + " ms frames");
        // Decoding 44.1 kHz stereo costs the console about a tenth of the
        // music's time; three times that here.
        machine.decodeMsPerMs = 0.3;
        machine.bufferFrames = 128;
        machine.skewPpm = 100;
        loadToneSong(beatTaps(180), c.music, 180);
        const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
        capturedOutput([&] { start(); });
        ASSERT_NE(game->songPlayback()->stream(), nullptr);
        for (const PlannedStep& step : steps) {
            machine.buttonAt(heardTick(step.time), true, gameButton(DirectionLeft));
            machine.buttonAt(heardTick(step.time) + 80, false, gameButton(DirectionLeft));
        }
        const uint32_t charged = machine.decodeChargedMs;
        double meanFrameMs = 0;
        const GameOutcome outcome = playInFrames(c.frameMs, meanFrameMs);
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.result.won, 1);
        EXPECT_EQ(outcome.counts().missed, 0);
        EXPECT_EQ(outcome.lines("the song waited"), 0);
        EXPECT_EQ(machine.feedUnderruns, 0);
        EXPECT_NEAR(meanFrameMs, c.frameMs, 0.5);
        EXPECT_GT(machine.decodeChargedMs - charged, 50000u);  // the song's decode, charged as it went
        session.songToPlay.clearCharts();
    }
}

// The scene's own loop on a kernel that sleeps in 10 ms ticks, the decode
// charged at three times the console's cost: frames keep their pace and the
// song never waits for its music.
TEST_F(SongClockTest, AThreeMinuteSongKeepsItsFrameRateOnATenMillisecondKernel) {
    machine.kernelTickMs = 10;
    machine.decodeMsPerMs = 0.3;
    machine.bufferFrames = 128;
    loadToneSong(beatTaps(180), "song.ogg", 180);
    const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
    capturedOutput([&] { start(); });
    for (const PlannedStep& step : steps) {
        machine.buttonAt(heardTick(step.time), true, gameButton(DirectionLeft));
        machine.buttonAt(heardTick(step.time) + 80, false, gameButton(DirectionLeft));
    }
    watchFrames();
    const GameOutcome outcome = play();
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(outcome.result.won, 1);
    EXPECT_EQ(outcome.counts().missed, 0);
    EXPECT_EQ(outcome.lines("the song waited"), 0);
    EXPECT_EQ(machine.feedUnderruns, 0);
    ASSERT_GT(frameStarts.size(), 1000u);
    EXPECT_LE(meanFrameInterval(), 17.0);
}

TEST_F(SongClockTest, AWaitForTheDecodeHoldsTheClockWithTheSound) {
    machine.bufferFrames = 128;
    machine.decodeMsPerMs = 0.3;  // each wait for two seconds of music lasts 0.6 s
    session.options.noFail = true;                // nothing is pressed: the song plays to its end
    loadToneSong(beatTaps(12), "song.ogg", 12);
    capturedOutput([&] { startWithoutDecodeAhead(); });  // only the waits decode
    double worstError = 0, worstSettled = 0;
    int32_t worstJump = 0;
    // The start is a wait of its own: the clock's first guess at the
    // buffers, which the first frames correct.
    uint32_t waits = 0, lastWaitEnd = machine.feedStart, lastTick = 0;
    int32_t lastSong = 0;
    machine.watchers.push_back([&] {
        if (!game || CurrentScene != game || !game->running) return false;
        const int32_t song = game->songTimeAt(machine.now);
        if (game->songPlayback()->waits != waits) {
            waits = game->songPlayback()->waits;
            lastWaitEnd = machine.now;
        } else if (lastTick != 0) {
            worstJump = std::max(worstJump, std::abs(song - lastSong - static_cast<int32_t>(machine.now - lastTick)));
        }
        const double error = std::abs(song - machine.heardMsAt(machine.now));
        worstError = std::max(worstError, error);
        if (machine.now - lastWaitEnd > 500) worstSettled = std::max(worstSettled, error);
        lastSong = song;
        lastTick = machine.now;
        return false;
    });
    const GameOutcome outcome = play();
    machine.watchers.clear();
    ASSERT_TRUE(outcome.results);
    EXPECT_GE(waits, 4u);
    EXPECT_EQ(outcome.lines("the song waited"), static_cast<int>(waits));
    EXPECT_EQ(machine.feedUnderruns, 0);
    // Across a wait the clock stands still as the sound does, give or take
    // the buffer the sound card stops at, which it then makes up a
    // millisecond a frame.
    EXPECT_LE(worstJump, 2);
    EXPECT_LE(worstError, 7.0);
    EXPECT_LE(worstSettled, 2.0);
}

}  // namespace
