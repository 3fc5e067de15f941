/*
 * Checks how song folders are found and loaded, and how the volume is stored. Each test builds a
 * small tree of files, calls the library on it and compares the results, often with the exact
 * console text. A listing gives the sorted names, loadSong chooses a step file and a music file
 * from a folder, and scanMix gathers the songs that load. The music files are empty, since loading
 * a song only looks for them by name.
 */
#include "songs/MusicDecoder.h"
#include "songs/Options.h"
#include "songs/SongLibrary.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The smallest step file used here that has steps: rating 4 and four of them.
const std::string Step = "#TITLE:Song;\n#BPM:120;\n#SINGLE:BASIC:4:2222;\n";

class SongLibraryTest : public testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(SongLibraryTest, ListingIsInByteOrderSkipsTheKeepFileAndLogsEachEntry) {
    writeFile("mix/b.dwi", "");
    writeFile("mix/A.ogg", "");
    writeFile("mix/do_not_delete.txt", "");
    writeFile("mix/noext", "");
    std::vector<std::string> names;
    std::string output = capturedOutput([&] { EXPECT_TRUE(listDirectory(names, "mix", "")); });
    // Capitals sort before small letters in byte order, so A.ogg leads.
    EXPECT_EQ(names, (std::vector<std::string>{"A.ogg", "b.dwi", "noext"}));
    // The 6 counts the four files together with the "." and ".." entries, before anything is
    // skipped.
    EXPECT_EQ(output, "Scanning mix(6)\nA.ogg\nb.dwi\nnoext\n");
    output = capturedOutput([&] { EXPECT_TRUE(listDirectory(names, "mix", "dwi")); });
    EXPECT_EQ(names, (std::vector<std::string>{"b.dwi"}));
    // With a filter, the extension of each entry is logged after the place of its dot: 1 in A.ogg
    // and b.dwi, and -1 in noext, which has none. Only a match is then logged by name.
    EXPECT_EQ(output, "Scanning mix(6)\n1 ogg\n1 dwi\nb.dwi\n-1 noext\n");
    output = capturedOutput([&] { EXPECT_FALSE(listDirectory(names, "none", "")); });
    EXPECT_EQ(output, "Scanning none(-1)\n");
    // The list still held b.dwi from the call before, so a failed listing must empty it.
    EXPECT_TRUE(names.empty());
}

TEST_F(SongLibraryTest, ListingKeepsEveryEntry) {
    for (int i = 0; i < 300; ++i) writeFile("many/" + std::to_string(1000 + i), "");
    std::vector<std::string> names;
    capturedOutput([&] { listDirectory(names, "many", ""); });
    EXPECT_EQ(names.size(), 300u);
}

TEST_F(SongLibraryTest, LoadSongChoosesItsFilesAndSaysWhyItFails) {
    writeFile("s/good/a.dwi", Step);
    writeFile("s/good/b.DWI", "");  // not "dwi": ignored
    writeFile("s/good/z.ogg", "");
    // Written after z.ogg yet chosen below, so the order of names decides and not the order of
    // creation.
    writeFile("s/good/a.ogg", "");
    writeFile("s/mp3only/a.dwi", Step);
    writeFile("s/mp3only/a.mp3", "");
    writeFile("s/nodwi/a.ogg", "");
    writeFile("s/twodwi/a.dwi", Step);
    writeFile("s/twodwi/b.dwi", Step);
    writeFile("s/nomusic/a.dwi", Step);
    writeFile("s/nobpm/a.dwi", "#SINGLE:BASIC:1:2;\n");
    writeFile("s/nobpm/a.ogg", "");
    SongInfo song;
    // With true as the last argument only the header data is kept: the rating is read but the
    // chart stays empty. With false, further down, the four steps are read too.
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, "s/good", true)); });
    EXPECT_EQ(song.musicPath, "s/good/a.ogg");
    // The title gets a space at its end that the file does not have.
    EXPECT_EQ(song.title, "Song ");
    EXPECT_EQ(song.chart(Basic).rating, 4);
    EXPECT_TRUE(song.chart(Basic).items.empty());
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, "s/mp3only", false)); });
    EXPECT_EQ(song.musicPath, "s/mp3only/a.mp3");
    EXPECT_EQ(song.chart(Basic).items.size(), 4u);
    struct Case {
        const char* folder;
        const char* message;
    };
    // Having no step file gives the same message as having two, because a folder must hold exactly
    // one. The missing BPM is an error even when no steps are asked for.
    for (Case c : {Case{"s/nodwi", "Too many DWI in the directory:s/nodwi\n"},
                   Case{"s/twodwi", "Too many DWI in the directory:s/twodwi\n"},
                   Case{"s/nomusic", "unable to find music file in the directory:s/nomusic\n"},
                   Case{"s/absent", "unable to find the directory:s/absent\n"},
                   Case{"s/nobpm", "invalid BPM in the step file:s/nobpm/a.dwi\n"}}) {
        const std::string output = capturedOutput([&] { EXPECT_FALSE(loadSong(song, c.folder, true)); });
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST_F(SongLibraryTest, ScanMixLeavesOutFoldersThatFailToLoad) {
    writeFile("songs/Mix/1 first/a.dwi", Step);
    writeFile("songs/Mix/1 first/a.ogg", "");
    writeFile("songs/Mix/2 broken/a.ogg", "");
    writeFile("songs/Mix/3 plain file", "");
    // It has no chart at all, which does not keep a song out of the list.
    writeFile("songs/Mix/4 last/x.dwi", "#TITLE:Last;\n#BPM:90;\n");
    writeFile("songs/Mix/4 last/x.ogg", "");
    std::vector<SongInfo> songs;
    capturedOutput([&] { songs = scanMix("Mix"); });
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].folder, "songs/Mix/1 first");
    EXPECT_EQ(songs[1].title, "Last ");
    EXPECT_EQ(songs[1].bpm, 90);
}

TEST_F(SongLibraryTest, SameFolderKeepsItsDecodedMusicAndAnotherFreesIt) {
    writeFile("s/one/a.dwi", Step);
    writeFile("s/one/a.ogg", "");
    writeFile("s/two/a.dwi", Step);
    writeFile("s/two/a.ogg", "");
    SongInfo song;
    capturedOutput([&] { loadSong(song, "s/one", false); });
    // Stands in for decoded music, as a.ogg is empty. The test does not free it; the load of
    // another folder has to let it go.
    song.music.abuf = static_cast<Uint8*>(std::malloc(4));
    song.music.alen = 4;
    capturedOutput([&] { loadSong(song, "s/one", false); });
    EXPECT_TRUE(hasMusic(song));
    capturedOutput([&] { loadSong(song, "s/two", false); });
    EXPECT_FALSE(hasMusic(song));
    EXPECT_EQ(song.music.alen, 0u);
}

TEST_F(SongLibraryTest, OptionsFileHoldsMarkerVersionAndVolume) {
    makeFolder("res");
    // A volume of -1 only asks. The value is put back at the end because the mixer outlives this
    // test.
    const int before = Mix_Volume(-1, -1);
    Mix_Volume(-1, 96);
    std::string output = capturedOutput([] { EXPECT_TRUE(writeOptions()); });
    EXPECT_EQ(output, "vol=96\n");
    // The bytes are the marker 255 and the version 1, two bytes each with the low one first, then
    // the volume, 0x60 = 96. The length 5 is given because the zero bytes would otherwise end the
    // string early.
    EXPECT_EQ(readFile("res/options"), std::string("\xff\x00\x01\x00\x60", 5));
    writeFile("res/options", std::string("\xff\x00\x01\x00\x21", 5));
    output = capturedOutput([] { EXPECT_TRUE(readOptions()); });
    EXPECT_EQ(output, "vol=33\n");
    EXPECT_EQ(Mix_Volume(-1, -1), 33);
    // The one stored byte sets both the channels and the music.
    EXPECT_EQ(Mix_VolumeMusic(-1), 33);
    writeFile("res/options", std::string("\xff\x00\x01", 3));  // short: volumes stay
    EXPECT_FALSE(readOptions());
    EXPECT_EQ(Mix_Volume(-1, -1), 33);
    remove("res/options");
    EXPECT_FALSE(readOptions());
    Mix_Volume(-1, before);
    Mix_VolumeMusic(128);
}

}  // namespace
