#include "session/Session.h"
#include "MenuHarness.h"
#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"
#include "menus/StepMenuSong.h"
#include "music/OggHeaders.h"
#include "scores/Scores.h"
#include "library/Settings.h"
#include "storage/AtomicFile.h"

#include <cerrno>
#include <cstdio>

#include <array>
#include "support/Fixtures.h"

#include <filesystem>

namespace {

template <typename T>
T* current() {
    return dynamic_cast<T*>(CurrentScene);
}

TEST(SongRowTest, SubtitleFollowsTheTitleWhereItFits) {
    struct Case {
        std::string title, subtitle, row;
    };
    const std::string long24(24, 't');
    for (const Case& c : {Case{"Plain ", "", "Plain "},  // a DWI title keeps its own spacing
                          Case{"Song", "(Club Mix)", "Song (Club Mix)"},
                          Case{"Song ", "(Club Mix)", "Song (Club Mix)"},
                          Case{long24, "123456789", long24 + " 123456789"},  // 34: still fits
                          Case{long24, "1234567890", long24}}) {
        SongInfo song;
        song.title = c.title;
        song.subtitle = c.subtitle;
        EXPECT_EQ(songRowText(song), c.row);
    }
}

TEST_F(MenuTest, ListIgnoresCommandsForItsFirst300MsThenOnePer150Ms) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) makeFolder(std::string("songs/") + name);
    auto* mixes = new StepMenuMix(session);
    const uint32_t born = machine.now;
    machine.keyAt(born + 100, true, SDLK_DOWN);
    frames(mixes, 280);  // frames up to 288 ms after the list was made
    EXPECT_EQ(mixes->menuList->current->index, 0u);  // held, but not yet accepted
    frames(mixes, 16);   // 304 ms
    EXPECT_EQ(mixes->menuList->current->index, 1u);
    frames(mixes, 320);  // frames at 464 and 624 ms pass the 150 ms gate
    EXPECT_EQ(mixes->menuList->current->index, 3u);
    machine.keyAt(machine.now, false, SDLK_DOWN);
    frames(mixes, 1000);
    EXPECT_EQ(mixes->menuList->current->index, 3u);
}

TEST_F(MenuTest, AMissingOrDamagedMenusMapIsNamedAndTheStandardKeysStillWork) {
    for (const char* name : {"a", "b", "c"}) makeFolder(std::string("songs/") + name);
    const std::string sound = readFile("res/commandsmenugp2x");
    const struct {
        const char* what;
        const char* state;
        std::string bytes;  // empty: no file at all
    } cases[] = {
        {"missing", "is missing", ""},
        {"garbage", "is damaged", std::string(600, 'x')},
        {"cut short", "is damaged", sound.substr(0, sound.size() - 1)},
        {"wrong version", "is damaged", std::string("\xff\x00\x07\x00", 4) + sound.substr(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("res/commandsmenugp2x");
        if (!c.bytes.empty()) writeFile("res/commandsmenugp2x", c.bytes);
        output.clear();
        auto* mixes = new StepMenuMix(session);
        frames(mixes, 400);
        EXPECT_NE(output.find(std::string("./res/commandsmenugp2x ") + c.state +
                              ": using the standard keys; run steplane-keymap to write it again\n"),
                  std::string::npos)
            << output;
        tap(machine, machine.now, SDLK_DOWN);
        frames(mixes, 200);
        EXPECT_EQ(mixes->menuList->current->index, 1u);
        // The console's own button as well as the key that stands for it.
        machine.buttonAt(machine.now, true, 4);
        frames(mixes, 40);
        machine.buttonAt(machine.now, false, 4);
        frames(mixes, 200);
        EXPECT_EQ(mixes->menuList->current->index, 2u);
        mixes->quit();
        output += capturedOutput([&] { mixes->end(); });
    }
}

TEST_F(MenuTest, MixSelectStopsAtItsEndsAndReachesMixesBelowTheScreen) {
    for (int i = 0; i < 25; ++i) makeFolder("songs/mix" + std::to_string(100 + i));
    auto* mixes = new StepMenuMix(session);
    frames(mixes, 400);
    machine.keyAt(machine.now, true, SDLK_UP);
    frames(mixes, 300);
    machine.keyAt(machine.now, false, SDLK_UP);
    EXPECT_EQ(mixes->menuList->current->index, 0u);
    // The window of eight rows below the heading; the rest wait above the screen.
    EXPECT_EQ(mixes->menuList->entries[7].glyphs[0]->y, 28 + 12 * 7);
    EXPECT_EQ(mixes->menuList->entries[24].glyphs[0]->y, -20);
    machine.keyAt(machine.now, true, SDLK_DOWN);
    frames(mixes, 150 * 30);
    machine.keyAt(machine.now, false, SDLK_DOWN);
    EXPECT_EQ(mixes->menuList->current->index, 24u);
    EXPECT_EQ(mixes->menuList->entries[24].glyphs[0]->y, 28 + 12 * 7);  // scrolled into the window's last row
    EXPECT_EQ(mixes->menuList->entries[16].glyphs[0]->y, -20);
    EXPECT_EQ(mixes->menuList->entries[17].glyphs[0]->y, 28);
    session.savedSongIndex = 3;  // a song played before: the chosen mix still opens on its first
    tap(machine, machine.now + 200, SDLK_RETURN, 0);  // shorter than a frame
    frames(mixes, 400);
    ASSERT_NE(current<StepMenuSong>(), nullptr);
    EXPECT_EQ(session.chosenMix, "mix124");
    EXPECT_EQ(session.savedMixIndex, 24);
    EXPECT_EQ(session.savedSongIndex, 0);
    mixes->end();
    EXPECT_FALSE(readFile("res/options").size() > 0);  // leaving by choice writes nothing
}

TEST_F(MenuTest, QuittingFromTheMixSelectWritesTheOptions) {
    makeFolder("songs/a");
    auto* mixes = new StepMenuMix(session);
    machine.keyAt(machine.now + 50, true, SDLK_ESCAPE);
    frames(mixes, 100);
    mixes->run();
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(readFile("res/options").size(), 5u);

    // A run without a sound device leaves the stored volume as it was.
    const std::string stored("\xff\x00\x01\x00\x4d", 5);
    writeFile("res/options", stored);
    machine.audioOpen = false;
    mixes = new StepMenuMix(session);
    machine.keyAt(machine.now + 50, true, SDLK_ESCAPE);
    frames(mixes, 100);
    mixes->run();
    EXPECT_EQ(readFile("res/options"), stored);
}

TEST_F(MenuTest, SavedIndexPastTheListHighlightsTheFirstEntry) {
    makeFolder("songs/only");
    session.savedMixIndex = 7;
    auto* mixes = new StepMenuMix(session);
    frames(mixes, 16);
    EXPECT_EQ(mixes->menuList->current, &mixes->menuList->entries[0]);
    mixes->quit();
    mixes->end();
    writeSong("songs/only/s1", "One");
    session.savedSongIndex = 5;
    auto* songs = new StepMenuSong(session, "only");
    frames(songs, 16);
    EXPECT_EQ(songs->menuList->current->index, 0u);
}

TEST_F(MenuTest, RingOfTwentySongsAroundTheTenth) {
    // Titles that sort as their folders do.
    for (int i = 1; i <= 20; ++i) writeSong("songs/M/" + std::to_string(100 + i), "T" + std::to_string(100 + i));
    session.savedSongIndex = 9;
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 16);
    // A row the ring never brought into view has no line yet: it is parked.
    auto rowOf = [&](int title) {
        const std::vector<SceneObject*>& line = songs->menuList->entries[title - 1].glyphs;
        return line.empty() ? -20 : line[0]->y;
    };
    EXPECT_EQ(rowOf(10), 80);
    // Four rows above, below the options row; four below, above the banner strip.
    for (int t = 6; t <= 9; ++t) EXPECT_EQ(rowOf(t), 80 - 10 * (10 - t)) << t;
    for (int t = 11; t <= 14; ++t) EXPECT_EQ(rowOf(t), 80 + 10 * (t - 10)) << t;
    for (int t : {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 20}) EXPECT_EQ(rowOf(t), -20) << t;
}

TEST_F(MenuTest, RingWrapsAndASingleSongIsItsOwnNeighbour) {
    writeSong("songs/M/a", "A");
    writeSong("songs/M/b", "B");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    tap(machine, machine.now, SDLK_UP);
    frames(songs, 200);
    EXPECT_EQ(songs->menuList->current->index, 1u);  // up on the first: the last
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(songs->menuList->current->index, 0u);
    songs->quit();
    songs->end();
    CurrentScene->end();  // the mix select it made

    writeSong("songs/One/a", "A");
    auto* one = new StepMenuSong(session, "One");
    frames(one, 400);
    const size_t loads = machine.musicLoaded.size();
    tap(machine, machine.now, SDLK_DOWN);
    frames(one, 200);
    EXPECT_EQ(one->menuList->current->index, 0u);
    EXPECT_EQ(machine.musicLoaded.size(), loads + 1);  // the preview restarted
    EXPECT_EQ(one->menuList->entries[0].glyphs[0]->y, 80);
}

// The preview starts again at its own sample start: when the music ends,
// after the step file's sample length, and from 0:00 only when the sample
// start lies past the end of the music.
TEST_F(MenuTest, PreviewLoopsItsOwnStretch) {
    struct Case {
        const char* name;
        double sampleStart;
        const char* sampleLength;  // the key's value, or none
        double restartEveryMs;
        double restartAt;
    };
    machine.musicLengthMs = 4000;
    for (Case c : {Case{"to the end", 1.5, nullptr, 2500, 1.5}, Case{"own length", 1.5, "1.25", 1250, 1.5},
                   Case{"start past the end", 10, nullptr, 4000, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("songs/") + c.name + "/a";
        writeSong(folder, "A", 3, c.sampleStart, true);
        if (c.sampleLength) {
            writeFile(folder + "/steps.dwi", readFile(folder + "/steps.dwi") + "#SAMPLELENGTH:" + c.sampleLength + ";\n");
        }
        auto* songs = new StepMenuSong(session, c.name);
        frames(songs, 48);  // the list shows first, the preview starts in the second frame
        ASSERT_EQ(machine.musicLoaded.size(), 1u);
        // Past the end the music stops at once, and the next frame starts it from 0:00.
        EXPECT_EQ(machine.musicLoops.size(), c.restartAt > 0 ? 1u : 2u);
        machine.musicLoops.clear();
        machine.musicPositions.clear();
        std::vector<uint32_t> restarts{machine.musicPositionAt};
        for (int frame = 0; frame < 800; ++frame) {
            const size_t before = machine.musicLoops.size();
            frames(songs, 16);
            if (machine.musicLoops.size() > before) restarts.push_back(machine.now);
        }
        ASSERT_GE(restarts.size(), 3u);
        for (size_t i = 1; i < restarts.size(); ++i) {
            EXPECT_GE(restarts[i] - restarts[i - 1], c.restartEveryMs) << i;
            EXPECT_LT(restarts[i] - restarts[i - 1], c.restartEveryMs + 16) << i;
        }
        EXPECT_EQ(machine.musicLoops, std::vector<int>(restarts.size() - 1, 0));  // played once each time
        EXPECT_EQ(machine.musicLoaded.size(), 1u);                               // never opened again
        EXPECT_EQ(machine.musicPositions,
                  std::vector<double>(c.restartAt > 0 ? restarts.size() - 1 : 0, c.restartAt));
        songs->quit();
        songs->end();
        CurrentScene->end();
        machine.musicLoaded.clear();
        machine.musicLoops.clear();
    }
}

TEST_F(MenuTest, APreviewWhoseCommentsPassAMegabyteIsNotPlayed) {
    for (long commentBytes : {0l, 2l << 20}) {
        SCOPED_TRACE(commentBytes);
        const std::string mix = "Comments" + std::to_string(commentBytes);
        writeSong("songs/" + mix + "/a", "A", 3, 1.5, true);
        const std::string music = "./songs/" + mix + "/a/music.ogg";
        ASSERT_TRUE(makeTone(music, 8000, 1, 4, 1, commentBytes));
        auto* songs = new StepMenuSong(session, mix);
        output.clear();
        frames(songs, 48);
        // The mixer would read the comment header whole.
        EXPECT_EQ(machine.musicLoaded.size(), commentBytes > 0 ? 0u : 1u);
        EXPECT_EQ(output.find(commentsTooLargeLine("")) != std::string::npos, commentBytes > 0) << output;
        songs->quit();
        songs->end();
        CurrentScene->end();
        machine.musicLoaded.clear();
    }
}

TEST_F(MenuTest, SongSelectShowsTheBestOfTheHighlightedChartAndStoresItsOptions) {
    writeSong("songs/M/a", "A", 4);
    writeSong("songs/M/b", "B", 4);
    session.scores.noteFinished("M/a", 1, FinishedGame{987654, Grade::AA, true, true});
    session.scores.noteFinished("M/a", 3, FinishedGame{0, Grade::E, false, false});
    writeFile("res/settings", "# mine\noffset=3\n");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    EXPECT_EQ(textAt(songs, 199), "best AA 987654 FC");
    EXPECT_EQ(textAt(songs, 24), "x1  Life normal  By title");
    tap(machine, machine.now, SDLK_RIGHT);  // on to MANIAC: the song has no ANOTHER chart
    frames(songs, 200);
    EXPECT_EQ(textAt(songs, 199), "");  // a lost game: played, no best
    tap(machine, machine.now, SDLK_DOWN);  // song B: never played
    frames(songs, 200);
    EXPECT_EQ(textAt(songs, 199), "");

    // Each key changes its option and the row shows it; all but the rate are stored.
    const struct {
        int key;
        const char* row;
    } presses[] = {
        {SDLK_s, "x1.25  Life normal  By title"},
        {SDLK_s, "x1.5  Life normal  By title"},
        {SDLK_s, "x1.75  Life normal  By title"},
        {ShiftedKey | SDLK_s, "x1.5  Life normal  By title"},
        {SDLK_l, "x1.5  No fail  By title"},
        {SDLK_r, "x1.5  No fail  By title  Reverse"},
        {SDLK_o, "x1.5  No fail  By artist  Reverse"},
        {SDLK_p, "x1.5  No fail  By artist  Reverse  1.05x"},
        {ShiftedKey | SDLK_p, "x1.5  No fail  By artist  Reverse"},
        {ShiftedKey | SDLK_p, "x1.5  No fail  By artist  Reverse  0.95x"},
    };
    for (const auto& press : presses) {
        tap(machine, machine.now, press.key);
        frames(songs, 200);
        EXPECT_EQ(textAt(songs, 24), press.row);
    }
    const std::string stored = "# mine\noffset=3\nspeed=x1.5\nlife=nofail\nreverse=on\norder=artist\n";
    EXPECT_EQ(readFile("res/settings"), stored);
    EXPECT_EQ(session.options.speed, ScrollSpeed::followingTempo(6));
    EXPECT_EQ(session.options.rate.percent(), 95);
    PlayerOptions read;
    capturedOutput([&] { readSettings(read); });
    EXPECT_EQ(read.speed, ScrollSpeed::followingTempo(6));
    EXPECT_TRUE(read.noFail);
    EXPECT_TRUE(read.reverse);
    EXPECT_EQ(read.order, SongOrder::Artist);
    EXPECT_TRUE(read.rate.normal());  // a run starts at the normal rate

    // A card that is full says so in the options row, and the file stays.
    setFileStepHook([](FileStep step) { return step == FileStep::Write ? ENOSPC : 0; });
    tap(machine, machine.now, SDLK_l);
    frames(songs, 200);
    setFileStepHook(nullptr);
    EXPECT_EQ(textAt(songs, 24), "not saved: no space left on the card");
    expectEveryLineFits(songs);
    // A problem too long for the row is cut to it.
    setFileStepHook([](FileStep step) { return step == FileStep::Create ? ENAMETOOLONG : 0; });
    tap(machine, machine.now, SDLK_l);
    frames(songs, 200);
    setFileStepHook(nullptr);
    expectEveryLineFits(songs);
    EXPECT_EQ(readFile("res/settings"), stored);
}

TEST_F(MenuTest, TheConsolesButtonsChangeTheOptionsAsTheKeysDo) {
    writeSong("songs/M/a", "A");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    const struct {
        uint8_t button;
        const char* row;
    } presses[] = {
        {11, "x1.25  Life normal  By title"},  // R: faster
        {10, "x1  Life normal  By title"},     // L: slower
        {9, "x1  Life normal  By artist"},     // select: the order
        {15, "x1  No fail  By artist"},        // Y: life
        {14, "x1  No fail  By artist  Reverse"},  // X: reverse
        {12, "x1  No fail  By artist  Reverse  1.05x"},  // A: the rate faster
        {18, "x1  No fail  By artist  Reverse"},         // the stick pressed in: slower
    };
    for (const auto& press : presses) {
        machine.buttonAt(machine.now, true, press.button);
        machine.buttonAt(machine.now + 40, false, press.button);
        frames(songs, 200);
        EXPECT_EQ(textAt(songs, 24), press.row) << int(press.button);
    }
}

TEST_F(MenuTest, DifficultyMovesOnlyAmongTheChartsTheSongHas) {
    // Charts as their ratings, BASIC to SMANIAC; 0: none.
    struct Case {
        std::array<int, 4> ratings;
        int chosen;                  // the difficulty chosen before
        int shown;                   // shown and entered: the chosen one, else the nearest
        std::vector<int> rightward;  // what each right press shows, from there
        std::vector<int> leftward;   // then each left press
    };
    const Case cases[] = {
        {{4, 0, 8, 0}, 1, 1, {3, 3}, {1, 1}},  // BASIC and MANIAC: ANOTHER is passed over
        {{0, 5, 0, 9}, 1, 2, {4, 4}, {2, 2}},  // ANOTHER and SMANIAC, BASIC asked for: ANOTHER
        {{0, 0, 7, 0}, 4, 3, {3}, {3}},        // only MANIAC: it stays
        {{0, 0, 0, 10}, 1, 4, {4}, {4}},       // only SMANIAC (Bone Crusher), BASIC asked for: SMANIAC
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratings[0] * 1000 + c.ratings[1] * 100 + c.ratings[2] * 10 + c.ratings[3]);
        std::string dwi = "#TITLE:A;\n#BPM:125;\n";
        const char* names[] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC"};
        for (int d = 0; d < 4; ++d) {
            if (c.ratings[d]) dwi += std::string("#SINGLE:") + names[d] + ":" + std::to_string(c.ratings[d]) + ":4020;\n";
        }
        writeFile("songs/D/a/steps.dwi", dwi);
        // Music that plays: a song whose music cannot be played is not entered.
        if (access("songs/D/a/music.ogg", F_OK) != 0) {
            ASSERT_TRUE(makeTone("songs/D/a/music.ogg", 22050, 1, 2));
        }
        session.chosenDifficulty = static_cast<uint8_t>(c.chosen);
        auto* songs = new StepMenuSong(session, "D");
        frames(songs, 400);
        auto feetFrames = [&] {
            std::vector<int> result;
            for (StepItem* foot : songs->feet) result.push_back(foot->frameIndex);
            return result;
        };
        auto expectShown = [&](int d) {
            EXPECT_EQ(songs->songs[0].charts[songs->shownChart(0)].kind, d);
            EXPECT_EQ(songs->difficultyItem->frameIndex, d);
            std::vector<int> lit(10, 2 * d + 1);
            for (int i = 0; i < c.ratings[d - 1]; ++i) lit[i] = 2 * d;
            EXPECT_EQ(feetFrames(), lit);
        };
        expectShown(c.shown);
        for (int d : c.rightward) {
            tap(machine, machine.now, SDLK_RIGHT);
            frames(songs, 200);
            expectShown(d);
        }
        for (int d : c.leftward) {
            tap(machine, machine.now, SDLK_LEFT);
            frames(songs, 200);
            expectShown(d);
        }
        // Entered at the difficulty shown.
        tap(machine, machine.now, SDLK_RETURN);
        frames(songs, 50);
        EXPECT_EQ(session.chosenDifficulty, c.leftward.back());
        if (CurrentScene != songs) CurrentScene->end();
        songs->end();
    }
}

TEST_F(MenuTest, SongSelectShowsTheHighlightedSongsArtistTempoLengthAndSteps) {
    writeFile("songs/I/a/steps.dwi", "#TITLE:A;\n#ARTIST:Someone;\n#BPM:95;\n#CHANGEBPM:32=190;\n"
                                     "#SINGLE:BASIC:3:24!4648;\n");
    ASSERT_TRUE(makeTone("songs/I/a/music.ogg", 8000, 1, 65));
    writeFile("songs/I/b/steps.sm", "#TITLE:B;\n#BPMS:0=150;\n#NOTES:dance-single::Easy:2::\n1000\n0100\n;\n");
    writeFile("songs/I/b/music.ogg", "");  // no music to be decoded
    writeFile("songs/I/c/steps.sm", "#TITLE:C;\n#BPMS:0=150;\n#NOTES:dance-single::Easy:2::\n4100\n3000\nM000\n0M00\n;\n");
    ASSERT_TRUE(makeTone("songs/I/c/music.ogg", 8000, 1, 5));
    auto* songs = new StepMenuSong(session, "I");
    // The first frame shows the list at once; what needs the whole step
    // file and the music's header follows a frame later.
    frames(songs, 16);
    EXPECT_EQ(textAt(songs, 177), "Someone");
    EXPECT_EQ(textAt(songs, 188), "BPM 95-190  -:--");
    // Its steps are what the player steps on: a hold's head once, though
    // the file writes it as a tap and a hold.
    frames(songs, 16);
    EXPECT_EQ(textAt(songs, 188), "BPM 95-190  1:05  4 steps");
    frames(songs, 400);
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(textAt(songs, 177), "");
    EXPECT_EQ(textAt(songs, 188), "BPM 150  music cannot be decoded");
    EXPECT_EQ(textAt(songs, 199), "");
    // A chart's rolls and mines, on the row of its best; a jump of a roll's
    // head and a tap is a step on each panel.
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(textAt(songs, 188), "BPM 150  0:05  2 steps");
    EXPECT_EQ(textAt(songs, 199), "1 roll  2 mines");
    songs->end();
}

TEST_F(MenuTest, ATitleTooLongForItsRowIsCutAndScrollsWhileHighlighted) {
    std::string title;
    for (int i = 0; i < 60; ++i) title += static_cast<char>('a' + i % 26);
    writeSong("songs/L/a", title);
    writeSong("songs/L/b", "Short");
    auto* songs = new StepMenuSong(session, "L");
    frames(songs, 100);
    auto row = [&](size_t k) {
        const auto* line = dynamic_cast<const TextLine*>(songs->menuList->entries[k].glyphs.at(0));
        return line ? line->text : std::string();
    };
    EXPECT_EQ(row(0), title.substr(0, 31) + "...");
    frames(songs, 2000);  // the pause of 1.5 s, then three steps of 250 ms
    EXPECT_EQ(row(0), title.substr(3, 34));
    EXPECT_EQ(songs->menuList->entries[0].glyphs[0]->frameIndex, 1);  // still in its highlighted look
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(row(0), title.substr(0, 31) + "...");
    EXPECT_EQ(row(1), "Short ");
    songs->end();
}

TEST_F(MenuTest, AVolumeKeyShowsTheVolumeForASecond) {
    writeSong("songs/V/a", "A");
    auto* songs = new StepMenuSong(session, "V");
    frames(songs, 400);
    EXPECT_FALSE(songs->volumeBarShown());
    const int before = musicVolume(-1);
    machine.buttonAt(machine.now, true, VolumeDownButton);  // the console's volume key
    machine.buttonAt(machine.now + 40, false, VolumeDownButton);
    frames(songs, 100);
    ASSERT_TRUE(songs->volumeBarShown());
    // The fill is the volume's share of the bar, along the screen's width
    // here, drawn over its track.
    const SceneObject* fill = nullptr;
    for (auto& entry : songs->objects) {
        if (entry.second == 1001) fill = entry.first;
    }
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->width, 98 * musicVolume(-1) / 128);
    EXPECT_EQ(fill->height, 4);
    Uint8 r, g, b;
    const auto shade = [&](int x, int y) {
        SDL_GetRGB(static_cast<const uint16_t*>(Screen->pixels)[y * Screen->pitch / 2 + x], Screen->format, &r, &g, &b);
        return r;
    };
    EXPECT_GT(shade(fill->x + 1, fill->y + 1), 200);             // lit
    EXPECT_LT(shade(fill->x + fill->width + 1, fill->y + 1), 60);  // the track beyond it
    frames(songs, 1000);
    EXPECT_FALSE(songs->volumeBarShown());
    musicVolume(before);
    channelVolume(before);
    songs->end();
}

TEST_F(MenuTest, AMixSelectWithNoMixSaysWhyInTheCheckersWords) {
    const std::vector<std::string> noFolder = {"No songs folder at ./songs:", "the game finds its songs in \"songs\"",
                                               "beside it, one folder per mix."};
    const std::vector<std::string> noMix = {"No mix folders in ./songs:", "one folder per mix goes in it,",
                                            "one folder per song in each mix."};
    const std::vector<std::string> unreadable = {"./songs cannot be read;", "run steplane-check for the details"};
    const struct {
        const char* what;
        std::function<void()> make;
        const std::vector<std::string>& rows;
    } cases[] = {
        {"missing", [] {}, noFolder},
        {"a file", [] { writeFile("songs", ""); }, noFolder},
        {"empty", [] { makeFolder("songs"); }, noMix},
        {"files only", [] { writeFile("songs/readme.txt", ""); }, noMix},
        {"a link round in a loop", [] { ASSERT_EQ(symlink("songs", "songs"), 0); }, unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("songs");
        c.make();
        output.clear();
        auto* mixes = new StepMenuMix(session);
        frames(mixes, 100);
        std::string line;
        for (size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(textAt(mixes, 100 + 12 * static_cast<int>(row)), c.rows[row]);
            line += (row ? " " : "") + c.rows[row];
        }
        EXPECT_NE(output.find(line + "\n"), std::string::npos) << output;
        mixes->end();
    }
    // A mix listed says nothing of the kind.
    std::filesystem::remove_all("songs");
    makeFolder("songs/A");
    auto* mixes = new StepMenuMix(session);
    frames(mixes, 100);
    EXPECT_EQ(textAt(mixes, 100), "");
    mixes->end();
}

TEST_F(MenuTest, AnEmptyMixSaysWhyAndOnlyFoldersAreMixes) {
    const struct {
        const char* mix;
        std::function<void()> make;
        std::vector<std::string> rows;  // from y 44 down
    } cases[] = {
        {"E",
         [] {
             writeFile("songs/E/readme.txt", "");  // the first entry: not a folder
             makeFolder("songs/E/z nothing");
         },
         {"'readme.txt' is not a folder;", "run steplane-check for the details"}},
        // A long folder name wraps the words over more rows.
        {"W",
         [] { makeFolder("songs/W/A folder whose name is long"); },
         {"no step file in 'A folder whose name is", "long';", "run steplane-check for the details"}},
        {"Nothing", [] { makeFolder("songs/Nothing"); }, {"no song folders in this mix"}},
    };
    writeFile("songs/readme.txt", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mix);
        c.make();
        auto* songs = new StepMenuSong(session, c.mix);
        frames(songs, 100);
        for (size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(textAt(songs, 44 + 12 * static_cast<int>(row)), c.rows[row]);
        }
        expectEveryLineFits(songs);
        songs->end();
    }
    auto* mixes = new StepMenuMix(session);
    frames(mixes, 100);
    EXPECT_EQ(mixes->mixNames, (std::vector<std::string>{"E", "Nothing", "W"}));
    mixes->end();
}

TEST_F(MenuTest, QuitFromTheSongSelectStopsThePreviewAndForgetsTheDifficulty) {
    writeSong("songs/M/a", "A", 3, 0, true);
    session.chosenDifficulty = 1;
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    ASSERT_NE(CurrentMusic, nullptr);  // the preview plays
    tap(machine, machine.now, SDLK_RIGHT);  // BASIC to MANIAC: the song has no ANOTHER chart
    frames(songs, 200);
    EXPECT_EQ(songs->difficulty, 3);
    const int halts = machine.musicHalts;
    tap(machine, machine.now, SDLK_ESCAPE);
    frames(songs, 50);
    EXPECT_NE(current<StepMenuMix>(), nullptr);
    EXPECT_EQ(CurrentMusic, nullptr);
    EXPECT_GT(machine.musicHalts, halts);
    EXPECT_EQ(session.chosenDifficulty, 1);
    songs->end();
}

TEST_F(MenuTest, FailedFullLoadKeepsTheSongSelect) {
    writeSong("songs/M/a", "A");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    remove("songs/M/a/steps.dwi");
    const int halts = machine.musicHalts;
    tap(machine, machine.now, SDLK_RETURN);
    frames(songs, 200);
    EXPECT_EQ(CurrentScene, songs);
    EXPECT_TRUE(songs->running);
    EXPECT_EQ(machine.musicHalts, halts);
}

TEST_F(MenuTest, EmptyMixIgnoresCommandsAndTheQuitButtonLeaves) {
    makeFolder("songs/Empty");
    writeFile("songs/Empty/not a song", "");
    auto* songs = new StepMenuSong(session, "Empty");
    frames(songs, 400);
    EXPECT_EQ(songs->menuList->current, nullptr);
    EXPECT_EQ(songs->feet[0]->frameIndex, 0);
    for (int key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN}) {
        tap(machine, machine.now, key);
        frames(songs, 200);
    }
    EXPECT_EQ(CurrentScene, songs);
    tap(machine, machine.now, SDLK_ESCAPE);
    frames(songs, 50);
    EXPECT_NE(current<StepMenuMix>(), nullptr);
    songs->end();
}

TEST_F(MenuTest, MixThatIsAPlainFileGivesAnEmptySongSelect) {
    writeFile("songs/not a folder", "");
    auto* songs = new StepMenuSong(session, "not a folder");
    frames(songs, 400);
    EXPECT_TRUE(songs->songs.empty());
    EXPECT_EQ(songs->menuList->current, nullptr);
    tap(machine, machine.now, SDLK_RETURN);
    frames(songs, 200);
    EXPECT_EQ(CurrentScene, songs);
    EXPECT_NE(output.find("Scanning songs/not a folder/(-1)\n"), std::string::npos);
    songs->end();
}

TEST_F(MenuTest, TitleLongerThanTheObjectListIsOneObjectOfWhatTheScreenShows) {
    writeSong("songs/M/a", std::string(70000, 'x'));
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    EXPECT_LT(songs->objectCount(), 100);
    ASSERT_EQ(songs->menuList->entries[0].glyphs.size(), 1u);
    EXPECT_LE(songs->menuList->entries[0].glyphs[0]->width, ScreenWidth + 8);
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_TRUE(songs->running);
    songs->end();
}

TEST_F(MenuTest, QuitAndSelectInOneFrameHandOverOnce) {
    writeSong("songs/M/a", "A");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    machine.keyAt(machine.now + 1, true, SDLK_ESCAPE);
    machine.keyAt(machine.now + 1, true, SDLK_RETURN);
    frames(songs, 16);
    EXPECT_NE(current<StepMenuMix>(), nullptr);  // the quit came first; select was dropped
    songs->end();
}

TEST_F(MenuTest, AnMp3PreviewIsReadFromAFrameBeforeItsSampleStartAndLoopsThere) {
    writeSong("songs/M/a", "A", 3, 3);
    std::filesystem::remove("songs/M/a/music.ogg");
    ASSERT_TRUE(makeTone("songs/M/a/music.mp3", 44100, 2, 4));
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 32);  // the preview starts in the second frame
    ASSERT_EQ(machine.musicOffsets.size(), 1u);
    EXPECT_GT(machine.musicOffsets[0], 20000);  // some 3 s in, less the lead
    ASSERT_EQ(machine.musicPositions.size(), 1u);
    EXPECT_GT(machine.musicPositions[0], 0);  // the lead's few frames, not 3 s
    EXPECT_LT(machine.musicPositions[0], 0.3);
    machine.musicLengthMs = machine.musicPositions[0] * 1000 + 1500;  // the window's music ends 1.5 s on
    frames(songs, 16 * 120);
    EXPECT_EQ(machine.musicOffsets.size(), 1u);  // replayed, not opened again
    EXPECT_GE(machine.musicPositions.size(), 2u);
    EXPECT_EQ(machine.musicPositions.back(), machine.musicPositions[0]);
    songs->end();
}

TEST_F(MenuTest, LoadingBuildsTheGameOnItsSecondFrameAndTakesNoInput) {
    writeSong("songs/M/a", "A");
    capturedOutput([&] { loadSong(session.songToPlay, "songs/M/a", false); });
    auto* loading = new StepLoading(session);
    machine.keyAt(machine.now, true, SDLK_ESCAPE);
    capturedOutput([&] {
        loading->init();
        loading->update();
        loading->render();
    });
    EXPECT_EQ(CurrentScene, loading);
    EXPECT_EQ(screenPixel(100, 100), screenColour(90, 0, 0));  // the picture is up
    // The song's title, artist and difficulty over it.
    EXPECT_EQ(textAt(loading, 166), "A");
    EXPECT_EQ(textAt(loading, 194), "BASIC 3");  // writeSong rates BASIC 3
    capturedOutput([&] { loading->update(); });
    EXPECT_NE(current<StepGame>(), nullptr);
    EXPECT_FALSE(loading->running);
    loading->end();
    EXPECT_NE(current<StepGame>(), nullptr);
}

TEST_F(MenuTest, LoadingFillsItsBarWithTheMusicsFirstSecondsAndHandsTheDecodeToTheGame) {
    writeSong("songs/M/a", "A", 3, 15, true);  // 4 s of music
    capturedOutput([&] { loadSong(session.songToPlay, "songs/M/a", false); });
    freeMusic(session.songToPlay);
    machine.decodeMsPerMs = 0.1;  // decoding takes time, so a second decode shows
    auto* loading = new StepLoading(session);
    std::vector<int> fills;  // pixels of the bar shown light after each frame
    capturedOutput([&] {
        loading->init();
        while (CurrentScene == loading) {
            loading->update();
            loading->render();
            int light = 0;
            for (int x = 61; x < 259; ++x) light += screenPixel(x, 224) == screenColour(230, 230, 230);
            fills.push_back(light);
        }
    });
    // Half a second a frame (and the packet it ends in) up to two seconds, then the game.
    ASSERT_EQ(fills.size(), 6u);
    EXPECT_EQ(fills[0], 0);
    for (size_t k = 1; k <= 4; ++k) EXPECT_NEAR(fills[k], 198 * k / 4, 4) << k;
    EXPECT_EQ(fills[5], 198);
    EXPECT_EQ(screenPixel(60, 222), screenColour(40, 40, 40));  // the track's edge
    EXPECT_EQ(screenPixel(100, 100), screenColour(90, 0, 0));
    loading->end();
    auto* game = current<StepGame>();
    ASSERT_NE(game, nullptr);
    const uint32_t charged = machine.decodeChargedMs;
    ASSERT_GT(charged, 150u);
    capturedOutput([&] { game->init(); });
    EXPECT_EQ(machine.decodeChargedMs, charged);  // the game decodes nothing anew before it starts
    ASSERT_NE(game->songPlayback(), nullptr);  // the loading screen's decode, two seconds on
    ASSERT_NE(game->songPlayback()->stream(), nullptr);
    EXPECT_GE(game->songPlayback()->stream()->frames(), 44100u);
    EXPECT_LT(game->songPlayback()->stream()->frames(), 44100u + 2048);
    game->end();
}

TEST_F(MenuTest, ResultsLeftByEveryWayAtOnceHandOverOnce) {
    // The quit key, the quit button and select in one frame: a second
    // successor would never run nor be deleted.
    session.chosenMix = "M";
    RoundResult won;
    won.won = true;
    auto* results = new StepEndGame(session, won);
    frames(results, 400);
    machine.keyAt(machine.now + 1, true, SDLK_ESCAPE);
    machine.buttonAt(machine.now + 1, true, QuitButton);
    machine.keyAt(machine.now + 1, true, SDLK_RETURN);
    frames(results, 16);
    Scene* successor = CurrentScene;
    ASSERT_NE(current<StepMenuSong>(), nullptr);
    results->end();
    EXPECT_EQ(CurrentScene, successor);
    successor->end();
}

}  // namespace
