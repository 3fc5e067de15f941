// "#FREEZE:": what the list holds, and which steps it moves.
#include "stepfiles/DwiReader.h"
#include "stepcursor/FreezeCursor.h"
#include "charts/Freezes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>

namespace {

// Every freeze looked at, in file order: what the cursor must add up to.
double walkedDelay(const std::vector<Freeze>& freezes, double beat) {
    double delay = 0;
    for (const Freeze& freeze : freezes) {
        if (beat > freeze.beat + SameBeatTolerance) delay += freeze.length;
    }
    return delay;
}

std::vector<double> itemTimes(const std::list<StepSongItem*>& items) {
    std::vector<double> times;
    for (StepSongItem* item : items) times.push_back(item->getTime());
    return times;
}

TEST(Freezes, ListEntriesAndWhatIsDropped) {
    struct Case {
        const char* value;
        std::vector<std::pair<double, double>> freezes;  // beat, milliseconds
        int dropped;
    };
    for (const Case& c : {
             Case{"144=1000,272=1500;", {{36, 1000}, {68, 1500}}, 0},
             Case{"160.000=53.000,161.5=54.25;", {{40, 53}, {40.375, 54.25}}, 0},
             Case{"8=0;", {{2, 0}}, 0},
             Case{"64=-12522,abc=5,7,8=inf,9=nan,10=,=3,12=100;", {{16, -12522}, {3, 100}}, 6},
             Case{"4=100", {}, 1},                 // never ended
             Case{"4=100;5=200;", {{1, 100}}, 0},  // the rest of the line is ignored
             Case{";", {}, 0},
         }) {
        SCOPED_TRACE(c.value);
        std::vector<Freeze> freezes;
        EXPECT_EQ(readFreezes(freezes, c.value), c.dropped);
        ASSERT_EQ(freezes.size(), c.freezes.size());
        for (size_t i = 0; i < freezes.size(); ++i) {
            EXPECT_DOUBLE_EQ(freezes[i].beat, c.freezes[i].first);
            EXPECT_DOUBLE_EQ(freezes[i].length, c.freezes[i].second);
        }
    }
}

TEST(Freezes, StepsAfterAFreezeComeLaterAndTheStepOnItDoesNot) {
    ScratchFolder folder;
    // 120 BPM, gap 500: origin 372 ms, eighths of 250 ms. A freeze of 1000 ms
    // at beat 2 and one of 250 ms at beat 3; tempo 60 from beat 4 on.
    writeFile("song.dwi",
              "#BPM:120;\n#GAP:500;\n#FREEZE:8=1000,12=250,x;\n#CHANGEBPM:16=60;\n"
              "#SINGLE:BASIC:3:22222(24!4)0402;\n");
    SongInfo song;
    song.clearCharts();
    ASSERT_TRUE(readDwi(song, "song.dwi", false));
    ASSERT_EQ(song.freezes.size(), 2u);
    EXPECT_EQ(song.notes.droppedFreezes, 1);
    ASSERT_EQ(song.tempoChanges.size(), 1u);
    EXPECT_DOUBLE_EQ(song.tempoChanges[0].beat, 4);
    std::vector<std::pair<double, double>> timesAndBeats;
    double holdEnd = -1;
    for (StepSongItem* item : song.chart(Basic).items) {
        timesAndBeats.push_back({item->getTime(), item->getBeat()});
        if (item->kind == ItemHold) holdEnd = static_cast<StepSongHold*>(item)->getEndTime();
    }
    const std::vector<std::pair<double, double>> expected = {
        {372, 0},
        {622, 0.5},
        {872, 1},
        {1122, 1.5},
        {1372, 2},            // on the first freeze's beat: before it
        {1622 + 1000, 2.5},   // after it: 1000 ms later
        {1747 + 1000, 2.75},  // a tap and a hold on the left
        {1747 + 1000, 2.75},
        {2872 + 1000 + 250, 4.5}};  // after both; tempo 60 from beat 4 as without freezes
    ASSERT_EQ(timesAndBeats.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(timesAndBeats[i].first, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(timesAndBeats[i].second, expected[i].second) << i;
    }
    // Released at beat 3.5, past both freezes.
    EXPECT_DOUBLE_EQ(holdEnd, 2122 + 1000 + 250);
}

TEST(Freezes, ANegativeFreezeSkipsTheStepsTimeRunsBackOver) {
    // 120 BPM, gap 500: origin 372 ms, eighths of 250 ms. A step is played
    // when no earlier point of the chart lies later in time: after a freeze
    // of -500 ms at beat 2 (1372 ms), beat 2.5 (1122) is not, beat 3 (1372) is.
    struct Case {
        const char* what;
        const char* header;
        const char* notes;
        std::vector<double> times;
        int passed;
    };
    for (const Case& c : {
             // A hold at 1.5 released by the left panel of the jump at 2.5 ends where time turned back.
             Case{"hold", "#FREEZE:8=-500;\n", "0004!42122", {1122, 1122, 1372, 1372, 1622}, 1},
             Case{"on a tempo change", "#CHANGEBPM:8=60;\n#FREEZE:8=-1000;\n", "2222222222",
                  {372, 622, 872, 1122, 1372, 1372, 1872, 2372, 2872}, 1},
             Case{"past every later step", "#FREEZE:4=-100000;\n", "2222222222", {372, 622, 872}, 7},
         }) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writeFile("song.dwi", std::string("#BPM:120;\n#GAP:500;\n") + c.header + "#SINGLE:BASIC:3:" + c.notes + ";\n");
        SongInfo song;
        song.clearCharts();
        ASSERT_TRUE(readDwi(song, "song.dwi", false));
        EXPECT_EQ(song.notes.droppedFreezes, 0);
        std::vector<double> times;
        for (StepSongItem* item : song.chart(Basic).items) times.push_back(item->getTime());
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1e-9) << i;
        int passed = 0;
        for (const auto& entry : song.notes.passedSteps) passed += entry.second;
        EXPECT_EQ(passed, c.passed);
        if (std::string(c.what) == "hold") {
            auto* hold = static_cast<StepSongHold*>(*std::next(song.chart(Basic).items.begin()));
            ASSERT_EQ(hold->kind, ItemHold);
            EXPECT_NEAR(hold->getEndTime(), 1372, 1e-9);
            using Key = std::pair<double, bool>;
            EXPECT_EQ(song.notes.passedSteps, (std::map<Key, int>{{Key(2, false), 1}}));
        }
    }
}

TEST(Freezes, AStepWithinAThousandthOfABeatOfAFreezeIsOnIt) {
    // Triplet steps at 120 BPM: beat 1/6 at 372 + 83.3 ms. Packs write a
    // freeze on it with three decimals of sixteenths.
    struct Case {
        const char* sixteenths;
        bool delaysTheTriplet;
    };
    for (const Case& c : {
             // The freeze's beat against the step's:
             Case{"0.667", false},  // 0.00008 beat later: on it
             Case{"0.666", false},  // 0.00017 earlier: on it
             Case{"0.663", false},  // 0.00092 earlier: on it
             Case{"0.66", true},    // 0.0017 earlier: the step comes after the freeze
             Case{"0.68", false},   // later
         }) {
        SCOPED_TRACE(c.sixteenths);
        ScratchFolder folder;
        writeFile("song.dwi", std::string("#BPM:120;\n#GAP:500;\n#FREEZE:") + c.sixteenths +
                                  "=100;\n#SINGLE:BASIC:1:[222]0;\n");
        SongInfo song;
        song.clearCharts();
        ASSERT_TRUE(readDwi(song, "song.dwi", false));
        const std::vector<double> times = itemTimes(song.chart(Basic).items);
        ASSERT_EQ(times.size(), 3u);
        EXPECT_DOUBLE_EQ(times[1], 372 + 2000.0 / 24 + (c.delaysTheTriplet ? 100 : 0));
        EXPECT_DOUBLE_EQ(times[2], 372 + 2000.0 / 12 + 100);  // every one of them before this step
    }
}

TEST(Freezes, TheCursorAddsWhatAWalkThroughEveryFreezeAdds) {
    // Steps forward in every subdivision, one back now and then as "!" does,
    // back to the origin for the next chart, and freezes listed in no order
    // coming in between, some on beats the steps reach exactly.
    std::mt19937 random(17);
    const double steps[] = {0.5, 0.25, 1.0 / 6, 0.0625, 1.0 / 48};
    std::vector<Freeze> freezes;
    FreezeCursor cursor;
    EXPECT_EQ(cursor.delayAt(3, freezes), 0);
    for (int chart = 0; chart < 4; ++chart) {
        double beat = 0, step = 0.5;
        for (int i = 0; i < 1500; ++i) {
            const unsigned roll = random() % 100;
            if (roll < 3) {
                for (unsigned n = random() % 40 + 1; n > 0; --n) {
                    const bool ahead = random() % 2;
                    const double at = ahead ? beat + step * (random() % 8) : (random() % 3000) / 48.0 - 2;
                    freezes.push_back({at, static_cast<double>(random() % 1000)});
                }
            } else if (roll < 10) {
                beat -= step;
            } else {
                if (roll < 15) step = steps[random() % 5];
                beat += step;
            }
            ASSERT_EQ(cursor.delayAt(beat, freezes), walkedDelay(freezes, beat))
                << "chart " << chart << " step " << i << " beat " << beat << " freezes " << freezes.size();
        }
    }
    freezes.clear();
    EXPECT_EQ(cursor.delayAt(10, freezes), 0);
    freezes.push_back({1, 25});
    EXPECT_EQ(cursor.delayAt(10, freezes), 25);
}

TEST(Freezes, AFreezeReadBetweenNoteLinesMovesOnlyTheStepsAfterIt) {
    ScratchFolder folder;
    // Origin 372 ms, eighths of 250 ms; 100 ms at beat 1 from the start,
    // 1000 ms at beat 0.5 once two steps are read.
    writeFile("song.dwi",
              "#BPM:120;\n#GAP:500;\n#FREEZE:4=100;\n#SINGLE:BASIC:1:\n22\n#FREEZE:2=1000;\n2!2\n2;\n"
              "#SINGLE:MANIAC:1:222;\n");
    SongInfo song;
    song.clearCharts();
    ASSERT_TRUE(readDwi(song, "song.dwi", false));
    // Beat 1 lies on the first freeze, after the second; the hold is
    // released at beat 1.5, after both.
    EXPECT_EQ(itemTimes(song.chart(Basic).items), (std::vector<double>{372, 622, 1872, 1872}));
    ASSERT_EQ(song.chart(Basic).items.back()->kind, ItemHold);
    EXPECT_EQ(static_cast<StepSongHold*>(song.chart(Basic).items.back())->getEndTime(), 1122 + 100 + 1000);
    // The next chart starts over with both freezes in force.
    EXPECT_EQ(itemTimes(song.chart(Maniac).items), (std::vector<double>{372, 622, 1872}));
}

}  // namespace
