// The game and steplane-check on one folder of hostile songs: for each song
// folder the game's console line as its scan leaves the folder out (or its
// song select's words on a song it lists but will not play) and the
// checker's, which must be the same line.
#include "check/SongChecker.h"
#include "charts/Chart.h"
#include "library/SongLibrary.h"
#include "music/MusicDecoder.h"
#include "music/MusicLength.h"
#include "music/MusicStream.h"
#include "simulation/SimulatedDevices.h"
#include "stepfiles/BoundedFile.h"
#include "stepfiles/Utf8Text.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Header and Steps each end in a line feed, so joined they make a whole step file. Songs with a
// fault in their header write one of their own and add Steps to it.
const std::string Header = "#TITLE:Song;\n#ARTIST:Someone;\n#BPM:120;\n#GAP:0;\n";
const std::string Steps = "#SINGLE:BASIC:1:2468;\n";

// What the game does with each folder of songs/Mix, a line each: its console
// line when the scan leaves it out, else "listed", with the song select's
// words when it will not play it.
std::map<std::string, std::string> whatTheGameDoes(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> said;
    for (const std::string& name : folders) {
        SongInfo song;
        bool listed = false;
        // The captured text is the return value, so loadSong's own answer comes out through the
        // reference to listed.
        std::string output = capturedOutput([&] { listed = loadSong(song, "songs/Mix/" + name, true); });
        if (listed) {
            std::string problem;
            capturedOutput([&] { problem = musicProblemOf(song.musicPath); });
            said[name] = problem.empty() ? "listed" : "listed; not played: the music " + problem;
        } else {
            // pop_back needs a non-empty string, so this relies on a refused folder having printed
            // something.
            output.pop_back();  // its line end
            // Takes the last line printed: "a\nb" gives "b". With a single line rfind returns
            // npos, and npos + 1 wraps to 0, so the whole text is kept.
            said[name] = output.substr(output.rfind('\n') + 1);
        }
        freeMusic(song);
    }
    return said;
}

// The same, as steplane-check's report says it.
std::map<std::string, std::string> whatTheCheckerSays(const PackReport& report) {
    // Keyed by folder name like the game's map, so the two can be matched song by song. at(0)
    // throws if the report has no mix at all.
    std::map<std::string, std::string> said;
    for (const SongReport& song : report.mixes.at(0).songs) {
        std::string line = song.playable ? "listed" : song.gameLine;
        for (const Finding& warning : song.warnings) {
            // The warning's text is cut before its first " (", since the game's words carry no
            // such detail; without one, find gives npos and the whole text stays. What is left
            // must read "not played: the music ..." to equal the game's line.
            if (warning.code == "undecodable-music") line += "; " + warning.text.substr(0, warning.text.find(" ("));
        }
        said[song.folder] = line;
    }
    return said;
}

// Runs body in a child process without root's right to read anything
// (as "nobody" when run as root), so that a mode-000 file cannot be read;
// the text body returns comes back through a pipe.
std::string withoutRoot(const std::function<std::string()>& body) {
    // The child writes into ends[1] and the parent reads from ends[0]; each closes the end it
    // doesn't use. What body changes in memory stays in the child, so its text is the one result
    // that comes back.
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // The group goes first: once the user is no longer root, setgid to another group would be
        // refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string text = body();
        size_t written = 0;
        while (written < text.size()) {
            // write may take fewer bytes than offered, so the loop goes on from the first byte not
            // yet written.
            const ssize_t n = write(ends[1], text.data() + written, text.size() - written);
            if (n <= 0) _exit(4);
            written += static_cast<size_t>(n);
        }
        // _exit runs no destructors or exit handlers, so the child doesn't tear down the fixture
        // it shares with the parent, nor flush a copy of the parent's buffered output.
        _exit(0);
    }
    // While the parent holds a write end open, read would never report the end of the data and the
    // loop below would hang.
    close(ends[1]);
    std::string text;
    char block[4096];
    // The pipe is drained before waitpid. The other way round, a child with more text than the
    // pipe holds would block in write while the parent waited for it to exit.
    for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;) text.append(block, static_cast<size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A failed change of user (3), a failed write (4) or death by a signal all give "child failed"
    // in place of a partial text.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

class GameAndCheckerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(makeTone("tone.ogg", 8000, 1, 3)); }
    // Writes one song folder into the mix Mix: dwi as steps.dwi, and a copy of tone.ogg under the
    // music name. An empty music name leaves the music out, for tests that put something else in
    // its place.
    void song(const std::string& name, const std::string& dwi, const std::string& music = "music.ogg") {
        writeFile("songs/Mix/" + name + "/steps.dwi", dwi);
        if (!music.empty()) writeFile("songs/Mix/" + name + "/" + music, readFile("tone.ogg"));
    }
    ScratchFolder folder;
    SimulatedDevices machine;
};

// Each folder differs from a good song in one respect, so that the line it gets can be put down to
// that. Both programs' code then runs in one unprivileged child, and the parent compares their
// lines with each other and with the expected words.
TEST_F(GameAndCheckerTest, BothSayTheSameOfEveryHostileSong) {
    song("fine", Header + Steps);
    writeFile("songs/Mix/no steps/music.ogg", "");
    song("two steps", Header + Steps);
    writeFile("songs/Mix/two steps/more.dwi", Header);
    song("no music", Header + Steps, "");
    song("no tempo", "#TITLE:X;\n" + Steps);
    song("zero tempo", "#TITLE:X;\n#BPM:0;\n" + Steps);
    writeFile("songs/Mix/plain file", "");
    song("fifo steps", "", "");
    // song() always writes a steps.dwi. It has to go, or the folder would hold two step files once
    // the fifo is there.
    std::remove("songs/Mix/fifo steps/steps.dwi");
    ASSERT_EQ(mkfifo("songs/Mix/fifo steps/x.dwi", 0644), 0);
    writeFile("songs/Mix/fifo steps/music.ogg", readFile("tone.ogg"));
    song("fifo music", Header + Steps, "");
    ASSERT_EQ(mkfifo("songs/Mix/fifo music/x.ogg", 0644), 0);
    song("folder music", Header + Steps, "");
    makeFolder("songs/Mix/folder music/x.ogg");
    song("folder steps", "");
    std::remove("songs/Mix/folder steps/steps.dwi");
    makeFolder("songs/Mix/folder steps/x.dwi");
    song("empty steps", "");
    // The zeros alone fill the cap, so Header's length is what takes the file over it.
    song("huge steps", Header + std::string(StepFileByteCap, '0'));
    song("locked steps", Header + Steps);
    // Root reads a file whatever its mode, so the locked entries mean something only inside
    // withoutRoot.
    chmod("songs/Mix/locked steps/steps.dwi", 0);
    song("locked music", Header + Steps);
    chmod("songs/Mix/locked music/music.ogg", 0);
    song("locked folder", Header + Steps);
    chmod("songs/Mix/locked folder", 0);
    ASSERT_EQ(symlink("loop", "songs/Mix/loop"), 0);
    song("dangling music", Header + Steps, "");
    ASSERT_EQ(symlink("nowhere.ogg", "songs/Mix/dangling music/x.ogg"), 0);
    song("noise music", Header + Steps, "");
    writeFile("songs/Mix/noise music/music.ogg", std::string(3000, 'x'));
    song("line\nbreak", Header + Steps);
    song("gaps", "#TITLE:G;\n#BPM:120;\n#GAP:1e308;\n" + Steps);
    // One step more than MaxChartItems. Being over a cap on steps, header text or music length
    // doesn't unlist a song: this one, "long title" and "long" are all expected as "listed".
    song("many steps", Header + "#SINGLE:BASIC:1:" + std::string(MaxChartItems + 1, '2') + ";\n");
    song("long title", "#TITLE:" + std::string(2 * HeaderValueCap, 't') + ";\n#BPM:120;\n" + Steps);
    song("long", Header + Steps, "");
    ASSERT_TRUE(makeTone("songs/Mix/long/music.ogg", 4000, 1, MaxMusicSeconds + 5));
    // Everyone may look in, as the unprivileged child does.
    ASSERT_EQ(chmod(".", 0755), 0);
    // Only entries their owner can read are opened to others, so those set to mode 0 above stay
    // locked. Capital X adds the search right to folders without making plain files executable,
    // and -type passes over fifos and symlinks.
    ASSERT_EQ(std::system("find songs -mindepth 1 \\( -type d -o -type f \\) -perm -u=r -exec chmod go+rX {} +"), 0);

    const std::string both = withoutRoot([] {
        SimulatedDevices machine;
        PackReport report;
        capturedOutput([&] { report = checkSongsFolder("songs"); });
        std::vector<std::string> folders;
        std::string text;
        // The game is asked about the folders the checker reported. One the checker missed would
        // be absent from both maps, and shows up in the comparison with expected.
        for (const SongReport& song : report.mixes.at(0).songs) folders.push_back(song.folder);
        const auto game = whatTheGameDoes(folders);
        const auto checker = whatTheCheckerSays(report);
        for (const auto& [name, line] : game) {
            const auto found = checker.find(name);
            // One record a folder: name, tab, the game's line, tab, the checker's line, line feed.
            text += name + "\t" + line + "\t" + (found == checker.end() ? "(nothing)" : found->second) + "\n";
        }
        return text;
    });
    ASSERT_NE(both, "child failed");
    std::map<std::string, std::string> game;
    size_t at = 0;
    while (at < both.size()) {
        // The line feed is looked for after the second tab, because a name may hold one itself.
        // For "line\nbreak" the tabs are at 10 and 17 and the record ends at 24, so the name keeps
        // all its 10 characters.
        const size_t tab = both.find('\t', at), second = both.find('\t', tab + 1), end = both.find('\n', second);
        const std::string name = both.substr(at, tab - at);
        const std::string said = both.substr(tab + 1, second - tab - 1);
        EXPECT_EQ(said, both.substr(second + 1, end - second - 1)) << name;
        game[name] = said;
        at = end + 1;
    }
    const std::map<std::string, std::string> expected = {
        {"fine", "listed"},
        {"no steps", "no step file in the directory:songs/Mix/no steps"},
        {"two steps", "Too many step files in the directory:songs/Mix/two steps"},
        {"no music", "unable to find music file in the directory:songs/Mix/no music"},
        {"no tempo", "invalid BPM in the step file:songs/Mix/no tempo/steps.dwi"},
        {"zero tempo", "invalid BPM in the step file:songs/Mix/zero tempo/steps.dwi"},
        {"plain file", "unable to find the directory:songs/Mix/plain file"},
        {"fifo steps", "x.dwi is not a regular file in the directory:songs/Mix/fifo steps"},
        {"fifo music", "x.ogg is not a regular file in the directory:songs/Mix/fifo music"},
        {"folder music", "x.ogg is not a regular file in the directory:songs/Mix/folder music"},
        {"folder steps", "x.dwi is not a regular file in the directory:songs/Mix/folder steps"},
        {"empty steps", "empty step file:songs/Mix/empty steps/steps.dwi"},
        {"huge steps", "step file larger than 4 MB:songs/Mix/huge steps/steps.dwi"},
        {"locked steps", "unable to read the step file:songs/Mix/locked steps/steps.dwi"},
        {"locked music", "unable to read the music file:songs/Mix/locked music/music.ogg"},
        {"locked folder", "unable to read the directory:songs/Mix/locked folder"},
        {"loop", "unable to find the directory:songs/Mix/loop"},
        {"dangling music", "unable to read the music file:songs/Mix/dangling music/x.ogg"},
        {"noise music", "listed; not played: the music cannot be decoded"},
        {"line\nbreak", "listed"},
        {"gaps", "listed"},
        {"many steps", "listed"},
        {"long title", "listed"},
        {"long", "listed"},
    };
    // Comparing whole maps also catches a folder that is missing or was not expected.
    EXPECT_EQ(game, expected);
}

TEST_F(GameAndCheckerTest, TheMixSelectAndTheCheckerSayWhySongsIsEmpty) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    for (const Case& c : {Case{"missing", [] {}}, Case{"empty", [] { makeFolder("songs"); }},
                          Case{"a file", [] { writeFile("songs", ""); }},
                          Case{"a loop", [] { ASSERT_EQ(symlink("songs", "songs"), 0); }}}) {
        // The songs path doesn't exist at this point in any round: the scratch folder starts
        // without it and each round ends by removing it.
        c.make();
        PackReport report;
        capturedOutput([&] { report = checkSongsFolder("songs"); });
        std::vector<std::string> names;
        bool listed = false;
        capturedOutput([&] { listed = listDirectory(names, "songs", ""); });
        // listDirectory's result goes into whyNoMix, so the checker's lines are held against the
        // words built from the game's own listing.
        EXPECT_EQ(report.noMix, whyNoMix("songs", listed)) << c.what;
        EXPECT_FALSE(report.noMix.empty()) << c.what;
        // rm removes a symlink itself and doesn't follow it, so the loop is cleared like the other
        // cases.
        std::system("rm -rf songs");
    }
    makeFolder("songs");
    PackReport report;
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    EXPECT_EQ(report.noMix.at(0), "No mix folders in songs:");
    // A mix's empty song select, in its own words.
    makeFolder("songs/Empty");
    // Bare is made after Empty yet is expected first in the report: the mixes come in name order.
    // Its one song folder has music but no step file.
    writeFile("songs/Bare/x/music.ogg", "");
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    ASSERT_EQ(report.mixes.size(), 2u);
    EXPECT_EQ(report.mixes[0].warnings.at(0).text,
              "no playable song: the song select of this mix is empty and says "
              "\"no step file in 'x'; run steplane-check for the details\"");
    EXPECT_EQ(report.mixes[1].warnings.at(0).text,
              "no song folders: the song select of this mix is empty and says \"no song folders in this mix\"");
}

// Ogg files laid end to end form a chained stream. The checker's length has to cover every link,
// as a full decode does: about 6 seconds for "twice" and 7 for "three", whose middle link is the
// 1-second tone.
TEST_F(GameAndCheckerTest, ChainedMusicIsTimedAsTheGameDecodesIt) {
    ASSERT_TRUE(makeTone("short.ogg", 8000, 1, 1));
    const std::string tone = readFile("tone.ogg");
    song("twice", Header + Steps, "");
    writeFile("songs/Mix/twice/music.ogg", tone + tone);
    song("three", Header + Steps, "");
    writeFile("songs/Mix/three/music.ogg", tone + readFile("short.ogg") + tone);
    song("one", Header + Steps);
    PackReport report;
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    for (const SongReport& each : report.mixes.at(0).songs) {
        const std::string path = "songs/Mix/" + each.folder + "/music.ogg";
        std::unique_ptr<MusicStream> stream;
        capturedOutput([&] {
            stream = MusicStream::open(path);
            // A failed ASSERT returns from this lambda alone, not from the test.
            ASSERT_TRUE(stream);
            stream->decodeAll();
        });
        // Frames are counted at the output rate, so their quotient is the length in seconds.
        const double decoded = static_cast<double>(stream->frames()) / stream->outputRate();
        EXPECT_NEAR(each.musicSeconds, decoded, 0.001) << each.folder;
        // The headers time a single link; a chain's length is not known from them.
        const double probed = probeMusicMs(path);
        // The probe answers in milliseconds, hence the division; a negative answer means the
        // length is unknown.
        if (each.folder == "one") {
            EXPECT_NEAR(probed / 1000, decoded, 0.001);
        } else {
            EXPECT_LT(probed, 0) << each.folder;
        }
    }
    // The loop above checks nothing for a song that isn't reported, so this makes sure all three
    // were.
    EXPECT_GT(report.mixes[0].songs.size(), 2u);
}

TEST_F(GameAndCheckerTest, GapsAndCapsTheGameReadsOtherwiseAreWarnedAbout) {
    struct Case {
        const char* gap;
        int32_t read;
        bool warned;
    };
    // A gap that is not finite or doesn't fit an int32_t is read as 0 and warned about;
    // 99999999999 is past 2147483647. Ordinary gaps of either sign are kept without a warning.
    for (const Case& c : {Case{"1e308", 0, true}, Case{"nan", 0, true}, Case{"-inf", 0, true},
                          Case{"99999999999", 0, true}, Case{"500", 500, false}, Case{"-20", -20, false}}) {
        std::system("rm -rf songs");
        song("gap", "#TITLE:G;\n#BPM:120;\n#GAP:" + std::string(c.gap) + ";\n" + Steps);
        SongInfo read;
        capturedOutput([&] { ASSERT_TRUE(loadSong(read, "songs/Mix/gap", true)); });
        EXPECT_EQ(read.gap, c.read) << c.gap;
        PackReport report;
        capturedOutput([&] { report = checkSongsFolder("songs"); });
        size_t warned = 0;
        // The comparison adds 1 or 0, so a warning given twice would fail as well.
        for (const Finding& warning : report.mixes.at(0).songs.at(0).warnings) warned += warning.code == "unreadable-gap";
        EXPECT_EQ(warned, c.warned ? 1u : 0u) << c.gap;
    }
    // One valid tempo more than a list keeps.
    std::string tempos = "#BPMS:";
    // The bound is inclusive: entries 0 to MaxTimingEntries make one more than the limit, as
    // "0=120,1=120,...".
    for (size_t i = 0; i <= MaxTimingEntries; ++i) tempos += (i ? "," : "") + std::to_string(i) + "=120";
    writeFile("songs/Mix/many/steps.sm", "#TITLE:M;\n" + tempos + ";\n#NOTES:dance-single::Easy:1::\n1000\n;\n");
    writeFile("songs/Mix/many/music.ogg", readFile("tone.ogg"));
    PackReport report;
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    std::map<std::string, std::string> found;
    for (const SongReport& each : report.mixes.at(0).songs) {
        // The song "gap" of the last case above is still in the mix, so its warnings are passed
        // over.
        if (each.folder != "many") continue;
        for (const Finding& warning : each.warnings) found[warning.code] = warning.text;
    }
    // The entry left out is valid, so it must be reported as over the limit and not as dropped.
    EXPECT_EQ(found.count("dropped-entries"), 0u);
    EXPECT_EQ(found["over-entry-limit"], "1 timing entry is over the 100000-entry limit of its list: the game leaves them out");
}

TEST_F(GameAndCheckerTest, TheTextReportKeepsEachSongOnOneLine) {
    song("line\nbreak\x1b", Header + Steps);
    const std::string command = buildTool("steplane-check") + " songs > report.txt";
    std::system(command.c_str());
    const std::string text = readFile("report.txt");
    // The report must show the line feed and the escape byte in the name as the visible texts \n
    // and \x1b. The real line feed at the start of the pattern ties the match to the beginning of
    // a line.
    EXPECT_NE(text.find("\n  line\\nbreak\\x1b: playable: "), std::string::npos) << text;
}

}  // namespace
