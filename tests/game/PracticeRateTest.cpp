// A song played at a practice rate: the mixer plays the music resampled
// (longer or shorter, its pitch following), and the song clock tells the
// song's own ms, so that every step falls where it is heard.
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

// Upward crossings of zero in samples [from, to), with a margin either side
// so that the codec's noise near zero counts no crossing.
int cyclesIn(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int cycles = 0;
    bool above = samples[from] > 0;
    for (size_t i = from; i < to; ++i) {
        if (!above && samples[i] > 1000) {
            above = true;
            ++cycles;
        } else if (above && samples[i] < -1000) {
            above = false;
        }
    }
    return cycles;
}

class PracticeRateTest : public GameTest {
protected:
    ~PracticeRateTest() override { machine.takenSamples = nullptr; }
    // The session's song with the chart given and, as its music, the tone tool's
    // sweep of the given length and format (its first channel at 220 Hz
    // and 200 Hz higher every second), as the file named (Ogg or MP3).
    void loadToneSong(const std::string& dwi, int rate, int channels, double seconds,
                      const std::string& name = "song.ogg") {
        loadTestFolder(session, {{"song.dwi", dwi}}, -1);
        std::remove("songs/Test/song/song.ogg");
        session.songToPlay.musicPath = "songs/Test/song/" + name;
        ASSERT_TRUE(makeTone(session.songToPlay.musicPath, rate, channels, seconds));
    }
    // The game at the given rate, its music's lead decoded as the loading screen does.
    void startAt(PracticeRate rate) {
        capturedOutput([&] {
            std::unique_ptr<SongPlayback> playback = SongPlayback::open(session.songToPlay.musicPath, rate);
            ASSERT_NE(playback, nullptr);
            playback->decodeLead();
            game = new StepGame(session, std::move(playback));
            game->init();
        });
    }
    // The tick, nearest in whole ms, at which the listener hears song ms
    // at the given rate.
    uint32_t heardTick(double songMs, double rate) const {
        const auto heard = [&](uint32_t tick) { return machine.heardMsAt(tick) * rate; };
        uint32_t tick = machine.feedStart;
        while (heard(tick + 1000) < songMs) tick += 1000;
        while (heard(tick + 1) <= songMs) ++tick;
        return songMs - heard(tick) < heard(tick + 1) - songMs ? tick : tick + 1;
    }
    // The music as decoded whole for play at the normal rate, as the mixer takes it.
    std::vector<int16_t> wholeMusic() {
        Mix_Chunk chunk{};
        std::vector<int16_t> samples;
        capturedOutput([&] { EXPECT_TRUE(decodeMusicFile(session.songToPlay.musicPath, chunk)); });
        samples.assign(reinterpret_cast<const int16_t*>(chunk.abuf),
                       reinterpret_cast<const int16_t*>(chunk.abuf + chunk.alen));
        freeMusicChunk(chunk);
        return samples;
    }
    // Plays the song to its end, nothing pressed, and returns what the mixer took.
    std::vector<int16_t> playedMusic(PracticeRate rate) {
        std::vector<int16_t> taken;
        machine.takenSamples = &taken;
        session.options.noFail = true;
        startAt(rate);
        const GameOutcome outcome = play();
        EXPECT_TRUE(outcome.results);
        EXPECT_EQ(machine.feedUnderruns, 0);
        machine.takenSamples = nullptr;
        return taken;
    }
};

TEST_F(PracticeRateTest, TheMixerPlaysTheMusicResampledItsLengthAndPitchByTheRate) {
    machine.bufferFrames = 128;
    const struct {
        int percent;
        const char* music;
    } cases[] = {{75, "song.ogg"}, {125, "song.ogg"}, {75, "song.mp3"}};
    for (const auto& c : cases) {
        const int percent = c.percent;
        SCOPED_TRACE(std::string(c.music) + " at " + std::to_string(percent) + "%");
        loadToneSong(sparseTaps(1), 44100, 2, 4, c.music);
        const std::vector<int16_t> whole = wholeMusic();
        const std::vector<int16_t> played = playedMusic(PracticeRate::ofPercent(percent));
        const double rate = percent / 100.0;
        // Within one of the mixer's buffers of the music's length over the rate.
        EXPECT_NEAR(static_cast<double>(played.size()), whole.size() / rate, 128.0);
        // From 0.5 s to 2.5 s of play the listener hears the song from 0.5 ×
        // rate s to 2.5 × rate s: the frequency the music has there at the
        // normal rate (about the sweep's mean, an MP3's encoder delay
        // aside), times the rate.
        ASSERT_GE(played.size(), 22050u * 5 / 2);
        const double heardHz = cyclesIn(played, 22050 / 2, 22050 * 5 / 2) / 2.0;
        const auto from = static_cast<size_t>(22050 * 0.5 * rate), to = static_cast<size_t>(22050 * 2.5 * rate);
        const double songHz = cyclesIn(whole, from, to) / (2.0 * rate);
        EXPECT_NEAR(songHz, 220 + 100 * (0.5 * rate + 2.5 * rate), 10);
        EXPECT_NEAR(heardHz, songHz * rate, songHz * rate * 0.01);
        session.songToPlay.clearCharts();
    }
}

TEST_F(PracticeRateTest, AtTheNormalRateTheMixerPlaysExactlyTheMusicDecoded) {
    machine.bufferFrames = 128;
    loadToneSong(sparseTaps(1), 44100, 2, 3);
    const std::vector<int16_t> whole = wholeMusic();
    EXPECT_TRUE(playedMusic(PracticeRate::ofPercent(100)) == whole);
}

// Each step pressed the moment the listener hears it, over a minute of the
// song, the sound card's clock off the ticks': the clock stays with the
// sound at the rate, and every step is Marvelous.
TEST_F(PracticeRateTest, OverAMinuteTheSongClockRunsAtTheRateWithTheSound) {
    const struct {
        int percent;
        double skewPpm;
    } cases[] = {{75, 300}, {125, -300}, {50, 0}, {150, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "%, sound card " + std::to_string(c.skewPpm) + " ppm");
        machine.bufferFrames = 128;
        machine.skewPpm = c.skewPpm;
        const double rate = c.percent / 100.0;
        loadToneSong(sparseTaps(1), 22050, 1, 62);
        const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
        ASSERT_EQ(steps.size(), 30u);
        startAt(PracticeRate::ofPercent(c.percent));
        EXPECT_EQ(game->songPlayback()->practiceRate().percent(), c.percent);
        std::vector<uint32_t> pressTicks;
        for (const PlannedStep& step : steps) {
            pressTicks.push_back(heardTick(step.time, rate));
            machine.buttonAt(pressTicks.back(), true, gameButton(DirectionLeft));
            machine.buttonAt(pressTicks.back() + 60, false, gameButton(DirectionLeft));
        }
        double worstError = 0, worstJump = 0;
        bool seen = false;
        int32_t lastSong = 0;
        uint32_t lastTick = 0, firstTick = 0;
        machine.watchers.push_back([&] {
            if (!game || CurrentScene != game || !game->running) return false;
            const int32_t song = game->songTimeAt(machine.now);
            // Once the buffers' first guess is corrected.
            if (machine.now - machine.feedStart > 1000) {
                worstError = std::max(worstError, std::abs(song - machine.heardMsAt(machine.now) * rate));
            }
            if (seen) worstJump = std::max(worstJump, std::abs(song - lastSong - (machine.now - lastTick) * rate));
            if (!seen) firstTick = machine.feedStart;
            seen = true;
            lastSong = song;
            lastTick = machine.now;
            return false;
        });
        const GameOutcome outcome = play();
        machine.watchers.clear();
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(outcome.result.won, 1);
        EXPECT_EQ(outcome.counts().marvelous, 30);
        EXPECT_EQ(outcome.counts().missed, 0);
        // The whole minute and more of the song, at the rate of play.
        EXPECT_GE(lastSong, 61000);
        EXPECT_NEAR(lastSong, (lastTick - firstTick) * rate * (1 + c.skewPpm * 1e-6), 20);
        EXPECT_LE(worstError, 2.0);
        EXPECT_LE(worstJump, 2.0);  // a millisecond a frame, and the rounding
        session.songToPlay.clearCharts();
    }
}

// A game at a practice rate is played whole and counts as played, but keeps
// no best; at 1.0x the same play does.
TEST_F(PracticeRateTest, OnlyAGameAtTheNormalRateKeepsABest) {
    for (int percent : {80, 100}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        rate = PracticeRate::ofPercent(percent);
        session.options.rate = rate;
        session.scores.clear();
        loadToneSong(sparseTaps(1), 22050, 1, 6);
        start();
        for (double at : {1000.0, 3000.0, 5000.0}) {
            press(DirectionLeft, at);
            release(DirectionLeft, at + 100);
        }
        const GameOutcome o = play();
        ASSERT_TRUE(o.results);
        EXPECT_EQ(o.counts().marvelous, 3u);
        EXPECT_EQ(o.result.rateHundredths, percent);
        EXPECT_EQ(o.result.newRecord, percent == 100);
        const BestRecord* record = session.scores.find("Test/song", Basic);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->hasBest(), percent == 100);
        EXPECT_EQ(record->played, 1u);
        EXPECT_EQ(record->cleared, percent == 100 ? 1u : 0u);
        session.songToPlay.clearCharts();
    }
}

// The planned play of a whole demo song, its arrows, holds and mines, at
// both rates: every step Marvelous, every hold kept.
TEST_F(PracticeRateTest, TheArrowsBlinkOnTheSongsBeatAtAnyRate) {
    // 120 BPM: a blink a quarter beat, every 125 ms of the song's time,
    // which at half the rate is every 250 ms of the player's.
    for (int percent : {50, 150}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        loadToneSong(sparseTaps(1), 22050, 1, 62);
        startAt(PracticeRate::ofPercent(percent));
        int checked = 0;
        while (game->elapsed() < 2600) {
            machine.now += 16;
            capturedOutput([&] { game->update(); });
            const int32_t song = game->elapsed();
            if (song <= 0) continue;
            for (auto& entry : game->objects) {
                StepItem* item = entry.first->asItem();
                if (!item || item->kind != KindArrow) continue;
                auto* arrow = static_cast<StepArrow*>(item);
                // Blinks passed: the quarter beats the song's time is past.
                const int blinks = (song - 1) / 125;
                EXPECT_EQ(arrow->frameIndex, (arrow->frameOffset + blinks) % 16) << song;
                ++checked;
            }
        }
        EXPECT_GT(checked, 50);
        game->end();
        game = nullptr;
    }
}

TEST_F(PracticeRateTest, ADemoSongPlaysPerfectlyAtAPracticeRate) {
    // The song whose tempo changes, with holds.
    const std::string folder = std::string(STEPLANE_BUILD_DIR) + "/game/songs/Demo Mix/2 Tempo Twist";
    for (int percent : {75, 125}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        rate = PracticeRate::ofPercent(percent);
        capturedOutput([&] { ASSERT_TRUE(loadSong(session.songToPlay, folder, false)); });
        session.chosenDifficulty = Maniac;
        session.chosenMix = "Demo Mix";
        expectPerfectPlay(Maniac);
        EXPECT_EQ(machine.feedUnderruns, 0);
        session.songToPlay.clearCharts();
    }
}

}  // namespace
