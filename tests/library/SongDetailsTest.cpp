// What the song select is told of a song beyond its header: each chart's
// counts, learnt once per folder and kept.
#include "library/SongDetails.h"
#include "library/SongLibrary.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

std::string chart(const char* difficulty, const char* rows) {
    return std::string("#NOTES:\n     dance-single:\n     :\n     ") + difficulty + ":\n     1:\n     0,0,0,0,0:\n" +
           rows + ";\n";
}

// Easy: three taps (one a jump of two) and a mine; Hard: a roll and a tap.
const std::string Steps = "#TITLE:Song;\n#BPMS:0=120;\n" + chart("Easy", "1000\n0110\nM000\n0001\n") +
                          chart("Hard", "4000\n0000\n3000\n0100\n");

SongInfo headerOf(const std::string& folder) {
    SongInfo song;
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, folder, true)); });
    return song;
}

TEST(SongDetails, EachChartsCountsAreLearntOnceAndKept) {
    ScratchFolder scratch;
    writeFile("songs/M/a/a.sm", Steps);
    writeFile("songs/M/a/a.ogg", "");
    const SongInfo song = headerOf("songs/M/a");
    SongDetailsBook book;
    EXPECT_EQ(book.find(song), nullptr);
    const SongDetails* learnt = nullptr;
    capturedOutput([&] { learnt = &book.learn(song); });
    EXPECT_EQ(book.find(song), learnt);
    // By the place in the song's charts: its BASIC first, its MANIAC next.
    EXPECT_EQ(learnt->chart(0).steps, 4u);
    EXPECT_EQ(learnt->chart(0).mines, 1u);
    EXPECT_EQ(learnt->chart(0).rolls, 0u);
    EXPECT_EQ(learnt->chart(1).steps, 2u);
    EXPECT_EQ(learnt->chart(1).rolls, 1u);
    // A place past the song's charts, or before them, counts nothing.
    EXPECT_EQ(learnt->chart(2).steps, 0u);
    EXPECT_EQ(learnt->chart(-1).steps, 0u);
    EXPECT_EQ(learnt->chart(99).steps, 0u);

    // Learnt once: a file changed later is not read again in this run.
    writeFile("songs/M/a/a.sm", "#TITLE:Song;\n#BPMS:0=120;\n" + chart("Easy", "1000\n"));
    EXPECT_EQ(&book.learn(song), learnt);
    EXPECT_EQ(learnt->chart(0).steps, 4u);
}

TEST(SongDetails, AStepFileGoneSinceTheScanCountsNothing) {
    ScratchFolder scratch;
    writeFile("songs/M/a/a.sm", Steps);
    writeFile("songs/M/a/a.ogg", "");
    const SongInfo song = headerOf("songs/M/a");
    std::remove("songs/M/a/a.sm");
    SongDetailsBook book;
    const SongDetails* learnt = nullptr;
    capturedOutput([&] { learnt = &book.learn(song); });
    EXPECT_EQ(learnt->chart(0).steps, 0u);
    EXPECT_EQ(learnt->chart(1).rolls, 0u);
}

}  // namespace
