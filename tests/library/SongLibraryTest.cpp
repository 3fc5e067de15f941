/*
 * Builds small song folders on disk and checks what the library makes of them: the listing of a
 * directory, the choice of step file and music, the scan of a whole mix, and the reason given when
 * a folder is refused. readSongFolder is judged by the SongProblem it returns, loadSong by its
 * result and console line, scanMix by the songs that remain. The music files are written empty, so
 * these folders load without any music being decoded. The last two tests cover decoded music kept
 * between loads and the volume file, which works through the mixer's process-wide volumes.
 */
#include "stepfiles/BoundedFile.h"
#include "music/MusicDecoder.h"
#include "library/Options.h"
#include "library/SongLibrary.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The four characters 2222 become the four chart items, and the 4 the rating, that later checks
// expect. The title comes out as "Song " with a space after it.
const std::string Step = "#TITLE:Song;\n#BPM:120;\n#SINGLE:BASIC:4:2222;\n";

class SongLibraryTest : public testing::Test {
protected:
    ScratchFolder folder;
};

// Capital A is byte 65 and b is 98, so A.ogg comes first. The 6 is the four files with . and ..,
// so the keep file is counted though it is neither listed nor logged.
TEST_F(SongLibraryTest, ListingIsInByteOrderSkipsTheKeepFileAndLogsEachEntry) {
    writeFile("mix/b.dwi", "");
    writeFile("mix/A.ogg", "");
    writeFile("mix/do_not_delete.txt", "");
    writeFile("mix/noext", "");
    std::vector<std::string> names;
    std::string output = capturedOutput([&] { EXPECT_TRUE(listDirectory(names, "mix", "")); });
    EXPECT_EQ(names, (std::vector<std::string>{"A.ogg", "b.dwi", "noext"}));
    EXPECT_EQ(output, "Scanning mix(6)\nA.ogg\nb.dwi\nnoext\n");
    // With an extension asked for, each entry logs the place of its dot and what follows it, and a
    // match logs its name as well. A.ogg has its dot at 1; noext has none, hence -1 and the whole
    // name.
    output = capturedOutput([&] { EXPECT_TRUE(listDirectory(names, "mix", "dwi")); });
    EXPECT_EQ(names, (std::vector<std::string>{"b.dwi"}));
    EXPECT_EQ(output, "Scanning mix(6)\n1 ogg\n1 dwi\nb.dwi\n-1 noext\n");
    // names still holds b.dwi here, so this also shows that a failed listing empties it.
    output = capturedOutput([&] { EXPECT_FALSE(listDirectory(names, "none", "")); });
    EXPECT_EQ(output, "Scanning none(-1)\n");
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
    writeFile("s/good/b.txt", "");
    writeFile("s/good/z.ogg", "");
    writeFile("s/good/a.ogg", "");
    writeFile("s/mp3only/a.dwi", Step);
    writeFile("s/mp3only/a.mp3", "");
    writeFile("s/upper/Song.Dwi", Step);  // packs made on other systems
    writeFile("s/upper/SONG.MP3", "");
    writeFile("s/nodwi/a.ogg", "");
    writeFile("s/twodwi/a.dwi", Step);
    writeFile("s/twodwi/b.DWI", Step);
    writeFile("s/nomusic/a.dwi", Step);
    writeFile("s/nobpm/a.dwi", "#SINGLE:BASIC:1:2;\n");
    writeFile("s/nobpm/a.ogg", "");
    SongInfo song;
    // With true only the header is read: the rating is there but no items, while the loads with
    // false below get all four. Of the two music files a.ogg is taken, the first in byte order.
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, "s/good", true)); });
    EXPECT_EQ(song.musicPath, "s/good/a.ogg");
    EXPECT_EQ(song.title, "Song ");
    EXPECT_EQ(song.chart(Basic).rating, 4);
    EXPECT_TRUE(song.chart(Basic).items.empty());
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, "s/mp3only", false)); });
    EXPECT_EQ(song.musicPath, "s/mp3only/a.mp3");
    EXPECT_EQ(song.chart(Basic).items.size(), 4u);
    capturedOutput([&] { EXPECT_TRUE(loadSong(song, "s/upper", false)); });
    EXPECT_EQ(song.musicPath, "s/upper/SONG.MP3");
    EXPECT_EQ(song.chart(Basic).items.size(), 4u);
    struct Case {
        const char* folder;
        const char* message;
    };
    for (Case c : {Case{"s/nodwi", "no step file in the directory:s/nodwi\n"},
                   Case{"s/twodwi", "Too many step files in the directory:s/twodwi\n"},
                   Case{"s/nomusic", "unable to find music file in the directory:s/nomusic\n"},
                   Case{"s/absent", "unable to find the directory:s/absent\n"},
                   Case{"s/nobpm", "invalid BPM in the step file:s/nobpm/a.dwi\n"}}) {
        const std::string output = capturedOutput([&] { EXPECT_FALSE(loadSong(song, c.folder, true)); });
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("Too many DWI"), std::string::npos) << output;
    }
}

TEST_F(SongLibraryTest, StepFileIsTheSscElseTheSmElseTheDwiAndMusicIsTheOneNamed) {
    const std::string simfile = "#TITLE:Named;\n#MUSIC:Tune.OGG;\n#BPMS:0=120;\n";
    writeFile("s/all/c.dwi", Step);
    writeFile("s/all/b.SM", simfile);
    writeFile("s/all/a.ssc", simfile);
    writeFile("s/all/a.ogg", "");
    writeFile("s/all/tune.ogg", "");  // the name in another case: found when nothing matches exactly
    writeFile("s/sm/b.sm", simfile);
    writeFile("s/sm/c.dwi", Step);
    writeFile("s/sm/a.mp3", "");
    writeFile("s/sm/Tune.OGG", "");
    writeFile("s/absentmusic/b.sm", simfile);  // names a file the folder lacks: the first ".ogg"
    writeFile("s/absentmusic/x.ogg", "");
    writeFile("s/nomusic/b.sm", simfile);
    // Two SM files are refused although a single DWI file stands beside them: a kind with several
    // files does not give way to the next. The folder has no music either, but the step files are
    // judged first.
    writeFile("s/twosm/a.sm", simfile);
    writeFile("s/twosm/b.Sm", simfile);
    writeFile("s/twosm/c.dwi", Step);
    struct Case {
        const char* folder;
        SongProblem problem;
        const char* stepFile;
        const char* music;
    };
    for (Case c : {Case{"s/all", SongProblem::None, "s/all/a.ssc", "s/all/tune.ogg"},
                   Case{"s/sm", SongProblem::None, "s/sm/b.sm", "s/sm/Tune.OGG"},
                   Case{"s/absentmusic", SongProblem::None, "s/absentmusic/b.sm", "s/absentmusic/x.ogg"},
                   Case{"s/nomusic", SongProblem::NoMusic, "s/nomusic/b.sm", ""},
                   Case{"s/twosm", SongProblem::SeveralStepFiles, "", ""}}) {
        // A new song for each row, or the music path of the row before could stand where "" is
        // expected.
        SongInfo song;
        std::string stepFile;
        capturedOutput([&] { EXPECT_EQ(readSongFolder(song, c.folder, true, &stepFile), c.problem) << c.folder; });
        // The path is given even when only the music is missing, as in s/nomusic, but stays empty
        // when no single file could be chosen.
        EXPECT_EQ(stepFile, c.stepFile);
        EXPECT_EQ(song.musicPath, c.music);
        if (c.problem == SongProblem::None) {
            EXPECT_EQ(song.title, "Named");
        }
    }
    // The SSC and SM files are looked for without a console line: only the
    // music's listing logs the folder.
    SongInfo song;
    const std::string said = capturedOutput([&] { readSongFolder(song, "s/all", true); });
    EXPECT_EQ(said, "Scanning s/all(7)\n1 ogg\na.ogg\n1 ssc\n1 SM\n1 dwi\n4 ogg\ntune.ogg\n");
}

TEST_F(SongLibraryTest, ScanMixLeavesOutFoldersThatFailToLoad) {
    writeFile("songs/Mix/1 first/a.dwi", Step);
    writeFile("songs/Mix/1 first/a.ogg", "");
    // No step file here, and the next entry is no folder at all; neither may end the scan before
    // it reaches 4 last.
    writeFile("songs/Mix/2 broken/a.ogg", "");
    writeFile("songs/Mix/3 plain file", "");
    writeFile("songs/Mix/4 last/x.dwi", "#TITLE:Last;\n#BPM:90;\n");
    writeFile("songs/Mix/4 last/x.ogg", "");
    std::vector<SongInfo> songs;
    capturedOutput([&] { songs = scanMix("Mix"); });
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].folder, "songs/Mix/1 first");
    EXPECT_EQ(songs[1].title, "Last ");
    EXPECT_EQ(songs[1].bpm, 90);
}

TEST_F(SongLibraryTest, WhatStandsInAStepOrMusicFilesPlaceIsLeftOutWithItsOwnReason) {
    const std::string simfile = "#TITLE:T;\n#MUSIC:tune.ogg;\n#BPMS:0=120;\n";
    // A fifo opened plainly waits for a writer: any of these would hang the scan.
    makeFolder("s/fifo");
    ASSERT_EQ(mkfifo("s/fifo/x.dwi", 0644), 0);
    writeFile("s/fifo/x.ogg", "");
    makeFolder("s/fifosm");
    ASSERT_EQ(mkfifo("s/fifosm/x.sm", 0644), 0);
    writeFile("s/fifomusic/x.dwi", Step);
    ASSERT_EQ(mkfifo("s/fifomusic/x.ogg", 0644), 0);
    writeFile("s/fifonamed/x.sm", simfile);
    writeFile("s/fifonamed/a.ogg", "");
    // The file that #MUSIC names is the fifo. The plain a.ogg beside it is not taken instead,
    // unlike when the named file is absent.
    ASSERT_EQ(mkfifo("s/fifonamed/tune.ogg", 0644), 0);
    makeFolder("s/folder/x.dwi");
    writeFile("s/folder/x.ogg", "");
    writeFile("s/musicfolder/x.dwi", Step);
    makeFolder("s/musicfolder/x.mp3");
    writeFile("s/empty/x.dwi", "");
    writeFile("s/empty/x.ogg", "");
    // Padding brings the file to the cap plus one byte; s/capped below is filled to the cap
    // exactly and must load.
    writeFile("s/huge/x.dwi", Step + std::string(StepFileByteCap + 1 - Step.size(), '0'));
    writeFile("s/huge/x.ogg", "");
    writeFile("s/capped/x.dwi", Step + std::string(StepFileByteCap - Step.size(), '0'));
    writeFile("s/capped/x.ogg", "");
    const struct {
        const char* folder;
        SongProblem problem;
        const char* line;
    } cases[] = {
        {"s/fifo", SongProblem::StepFileNotRegular, "x.dwi is not a regular file in the directory:s/fifo\n"},
        {"s/fifosm", SongProblem::StepFileNotRegular, "x.sm is not a regular file in the directory:s/fifosm\n"},
        {"s/fifomusic", SongProblem::MusicNotRegular, "x.ogg is not a regular file in the directory:s/fifomusic\n"},
        {"s/fifonamed", SongProblem::MusicNotRegular, "tune.ogg is not a regular file in the directory:s/fifonamed\n"},
        {"s/folder", SongProblem::StepFileNotRegular, "x.dwi is not a regular file in the directory:s/folder\n"},
        {"s/musicfolder", SongProblem::MusicNotRegular, "x.mp3 is not a regular file in the directory:s/musicfolder\n"},
        {"s/empty", SongProblem::StepFileEmpty, "empty step file:s/empty/x.dwi\n"},
        {"s/huge", SongProblem::StepFileTooLarge, "step file larger than 4 MB:s/huge/x.dwi\n"},
        {"s/capped", SongProblem::None, ""},
    };
    for (const auto& c : cases) {
        SongInfo song;
        capturedOutput([&] { EXPECT_EQ(readSongFolder(song, c.folder, false), c.problem) << c.folder; });
        // A second read, of the header alone, for the console line; the first was in full and
        // checked the problem returned.
        const std::string output = capturedOutput([&] { loadSong(song, c.folder, true); });
        if (*c.line) {
            EXPECT_NE(output.find(c.line), std::string::npos) << output;
        }
        // A file that was empty or never read has no BPM either, but that must not be the reason
        // given.
        EXPECT_EQ(output.find("invalid BPM"), std::string::npos) << output;
    }
    // The whole mix is scanned and comes back with the one song that can be played.
    makeFolder("songs");
    // The nine folders move together to become the mix M, and songs has to exist for the rename to
    // work.
    ASSERT_EQ(std::rename("s", "songs/M"), 0);
    std::vector<SongInfo> songs;
    capturedOutput([&] { songs = scanMix("M"); });
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].folder, "songs/M/capped");
}

TEST_F(SongLibraryTest, AStepFileWithoutTitleOrArtistShowsNoneOfTheSongBefore) {
    // The first song has both fields, so anything carried over would show in the two after it, one
    // DWI and one SM. The DWI without a title must give "" and not a lone space, though a title
    // that is read gains one.
    writeFile("songs/Mix/1/a.dwi", "#TITLE:First;\n#ARTIST:Someone;\n#BPM:120;\n");
    writeFile("songs/Mix/1/a.ogg", "");
    writeFile("songs/Mix/2/a.dwi", "#BPM:120;\n");
    writeFile("songs/Mix/2/a.ogg", "");
    writeFile("songs/Mix/3/a.sm", "#BPMS:0=120;\n");
    writeFile("songs/Mix/3/a.ogg", "");
    std::vector<SongInfo> songs;
    capturedOutput([&] { songs = scanMix("Mix"); });
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(songs[0].title, "First ");
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(songs[i].title, "") << i;
        EXPECT_EQ(songs[i].artist, "") << i;
    }
}

TEST_F(SongLibraryTest, SameFolderKeepsItsDecodedMusicAndAnotherFreesIt) {
    writeFile("s/one/a.dwi", Step);
    writeFile("s/one/a.ogg", "");
    writeFile("s/two/a.dwi", Step);
    writeFile("s/two/a.ogg", "");
    SongInfo song;
    capturedOutput([&] { loadSongToPlay(song, "s/one"); });
    // The music files are empty, so a buffer put in by hand plays the part of decoded music.
    // Loading the same folder again must leave it; loading s/two must drop it and set the length
    // to 0.
    song.music.abuf = static_cast<Uint8*>(std::malloc(4));
    song.music.alen = 4;
    capturedOutput([&] { loadSongToPlay(song, "s/one"); });
    EXPECT_TRUE(hasMusic(song));
    capturedOutput([&] { loadSongToPlay(song, "s/two"); });
    EXPECT_FALSE(hasMusic(song));
    EXPECT_EQ(song.music.alen, 0u);
}

TEST_F(SongLibraryTest, OptionsFileHoldsMarkerVersionAndVolume) {
    makeFolder("res");
    // A volume of -1 only asks for the present value. The mixer's volumes outlive the test, so the
    // channels' volume is put back at the end.
    const int before = Mix_Volume(-1, -1);
    Mix_Volume(-1, 96);
    std::string output = capturedOutput([] { EXPECT_TRUE(writeOptions()); });
    EXPECT_EQ(output, "vol=96\n");
    // The last byte is the volume: 0x60 is 96. The file written next ends in 0x21, which must set
    // both the channels and the music to 33.
    EXPECT_EQ(readFile("res/options"), std::string("\xff\x00\x01\x00\x60", 5));
    writeFile("res/options", std::string("\xff\x00\x01\x00\x21", 5));
    output = capturedOutput([] { EXPECT_TRUE(readOptions()); });
    EXPECT_EQ(output, "vol=33\n");
    EXPECT_EQ(Mix_Volume(-1, -1), 33);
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
