// "#FREEZE:": what the list holds, and which steps it moves.
#include "songs/DwiReader.h"
#include "songs/Freezes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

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
             Case{"64=-12522,abc=5,7,8=inf,9=nan,10=,=3,12=100;", {{3, 100}}, 7},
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
    // 120 BPM, gap 500: origin 622 ms, eighths of 250 ms. A freeze of 1000 ms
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
        {622, 0},
        {872, 0.5},
        {1122, 1},
        {1372, 1.5},
        {1622, 2},            // on the first freeze's beat: before it
        {1872 + 1000, 2.5},   // after it: 1000 ms later
        {1997 + 1000, 2.75},  // a tap and a hold on the left
        {1997 + 1000, 2.75},
        {3122 + 1000 + 250, 4.5}};  // after both; tempo 60 from beat 4 as without freezes
    ASSERT_EQ(timesAndBeats.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(timesAndBeats[i].first, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(timesAndBeats[i].second, expected[i].second) << i;
    }
    // Released at beat 3.5, past both freezes.
    EXPECT_DOUBLE_EQ(holdEnd, 2372 + 1000 + 250);
}

}  // namespace
