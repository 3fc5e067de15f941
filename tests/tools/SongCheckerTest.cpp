// steplane-check on small packs of our own: every reason a song is left out,
// every warning, the report's lines, its JSON and its exit status.
#include "check/SongChecker.h"
#include "simulation/SimulatedDevices.h"
#include "stepfiles/BoundedFile.h"
#include "stepfiles/Utf8Text.h"
#include "library/SongLibrary.h"
#include "music/MusicDecoder.h"
#include "music/OggHeaders.h"
#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

// Builds small song packs in a scratch folder and checks what the song checker says of them, by
// two routes. The fixture writes step files and copies of one short tone, then either calls
// checkSongsFolder in this process to compare findings field by field, or runs the built
// steplane-check through the shell to compare its printed report, JSON and exit status. Both
// routes read the same relative "songs" tree, so a test writes its files before either call.
// Expected step times rest on this header's 120 BPM and zero gap, which put the first step at -128
// ms and eighths 250 ms apart.
const std::string Header = "#TITLE:Song;\n#ARTIST:Someone;\n#BPM:120;\n#GAP:0;\n";

// Repeats collapse in the set, so comparing codes shows which warnings came but not how many. Four
// findings of "ignored-key" become one entry; the JSON summary's total is what counts them singly.
std::set<std::string> codesOf(const std::vector<Finding>& findings) {
    std::set<std::string> codes;
    for (const Finding& finding : findings) codes.insert(finding.code);
    return codes;
}

// Runs the tool in the scratch folder; its standard output and exit status.
std::pair<std::string, int> runCheck(const std::string& arguments) {
    // The arguments go to the shell as they stand, so a caller must quote a path with spaces
    // itself. Standard error is not redirected and so is not part of the returned text.
    const std::string command = buildTool("steplane-check") + " " + arguments + " > report.txt";
    const int status = std::system(command.c_str());
    // Each run overwrites report.txt, so the text is read back at once. A tool that a signal ended
    // has no exit status and gives -1, which matches none of the statuses the tests expect.
    return {readFile("report.txt"), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Shared ground for the tests below: each gets a new scratch folder, simulated devices and a
// freshly made tone, so nothing a test writes is seen by the next.
class SongCheckerTest : public testing::Test {
protected:
    // Three seconds are asked for, but the decoded length is about 2.88 s, and the expected late
    // steps are worked out from that shorter length. The assertion stops the test before its body
    // when the tone cannot be made.
    void SetUp() override { ASSERT_TRUE(makeTone("tone.ogg", 8000, 1, 3)); }
    // An empty music name leaves the folder without music, for tests that want none or add their
    // own. An empty dwi still creates steps.dwi, with no bytes in it, so tests that want no step
    // file remove it afterwards.
    void song(const std::string& folder, const std::string& dwi, const std::string& music = "music.ogg") {
        writeFile(folder + "/steps.dwi", dwi);
        if (!music.empty()) writeFile(folder + "/" + music, readFile("tone.ogg"));
    }
    PackReport check() {
        PackReport report;
        // The scan prints console lines of its own; capturing them keeps them out of the test's
        // output.
        capturedOutput([&] { report = checkSongsFolder("songs"); });
        return report;
    }
    // Members are built before SetUp runs and destroyed in reverse order, so the simulated devices
    // are gone before the scratch folder is.
    ScratchFolder folder;
    SimulatedDevices machine;
};

TEST_F(SongCheckerTest, WhatAnSmChartHoldsThatIsNotPlayedIsNamed) {
    // A lift, a warp, and a hold that nothing closes.
    writeFile("songs/Mix/sm/steps.sm", "#TITLE:S;\n#BPMS:0=120;\n#WARPS:4=1;\n#NOTES:dance-single::Easy:1::\n"
                                       "1000\nL000\n2000\n0000\n,\n1000\n0000\n0000\n0000\n;\n");
    writeFile("songs/Mix/sm/music.ogg", readFile("tone.ogg"));
    const PackReport report = check();
    ASSERT_EQ(report.mixes.at(0).songs.size(), 1u);
    EXPECT_TRUE(report.mixes[0].songs[0].playable);
    const std::set<std::string> codes = codesOf(report.mixes[0].songs[0].warnings);
    // Looks for these three codes without forbidding others. The song must stay playable all the
    // same: unplayed content is a warning, not a reason to leave a song out.
    for (const char* code : {"lifts", "warps", "unclosed-holds"}) EXPECT_EQ(codes.count(code), 1u) << code;
}

TEST_F(SongCheckerTest, BeginnerAndEachEditAreReportedInTheOrderTheGameOffersThem) {
    std::string text = "#TITLE:S;\n#BPMS:0=120;\n";
    auto chart = [&](const std::string& description, const std::string& difficulty, int rating) {
        text += "#NOTES:dance-single:" + description + ":" + difficulty + ":" + std::to_string(rating) +
                "::\n1000\n0100\n;\n";
    };
    chart("Mine", "Edit", 9);
    chart("", "Easy", 2);
    chart("", "Beginner", 1);
    chart("Mine", "Edit", 8);  // a second Edit of that description
    chart("", "Expert", 5);
    // With "Mine" these make 21 different Edits, which passes the limit as long as MaxEditCharts
    // is below 21. Raising the limit that far means adding charts here, or "too-many-edits" is not
    // reached.
    for (int i = 0; i < 20; ++i) chart("E" + std::to_string(i), "Edit", 4);
    writeFile("songs/Mix/sm/steps.sm", text);
    writeFile("songs/Mix/sm/music.ogg", readFile("tone.ogg"));
    const PackReport report = check();
    ASSERT_EQ(report.mixes.at(0).songs.size(), 1u);
    const SongReport& song = report.mixes[0].songs[0];
    std::vector<std::string> names;
    for (const ChartOffer& offer : song.charts) names.push_back(offer.difficulty + " " + std::to_string(offer.rating));
    std::vector<std::string> expected = {"BEGINNER 1", "BASIC 2", "EDIT \"Mine\" 9"};
    // "Mine" 9 takes the first Edit place, so MaxEditCharts - 1 are left for E0, E1 and so on in
    // file order. The second "Mine" and the Expert chart take no place.
    for (size_t i = 0; i + 1 < MaxEditCharts; ++i) expected.push_back("EDIT \"E" + std::to_string(i) + "\" 4");
    EXPECT_EQ(names, expected);
    const std::set<std::string> codes = codesOf(song.warnings);
    for (const char* code : {"duplicate-difficulty", "other-difficulty", "too-many-edits"}) {
        EXPECT_EQ(codes.count(code), 1u) << code;
    }
}

TEST_F(SongCheckerTest, StepsTimeRunsBackOverAreNamedByTheirStopOrTempo) {
    // 120 BPM from -128 ms, a tap every beat: the tempo from 2 takes beat 3
    // back to 372 ms; each stop of -0.75 s after it skips the step after it.
    std::string stops = "#STOPS:";
    std::string notes = "1000\n1000\n1000\n1000\n";
    // Seven stops, at beats 4, 6 and so on to 16. A beat lasts 500 ms, so the tap one beat after a
    // stop falls at 500 - 750 = -250 ms from it and is skipped, while the tap two beats after
    // falls at +250 ms and is played. Each stop therefore costs exactly one step.
    for (int i = 0; i < 7; ++i) stops += (i ? "," : "") + std::to_string(4 + 2 * i) + "=-0.75";
    for (int i = 0; i < 4; ++i) notes += ",\n1000\n1000\n1000\n1000\n";
    writeFile("songs/Mix/sm/steps.sm", "#TITLE:S;\n#BPMS:0=120,2=-120,3=120;\n" + stops + ";\n" +
                                           "#NOTES:dance-single::Easy:1::\n" + notes + ";\n");
    writeFile("songs/Mix/sm/music.ogg", readFile("tone.ogg"));
    // A DWI position counts sixteenths, so 4 is beat 1. The four eighths fall at -128, 122, 372
    // and 622 ms; the freeze comes after the third and moves the fourth to -378 ms, behind steps
    // already passed.
    song("songs/Mix/dwi", Header + "#FREEZE:4=-1000;\n#SINGLE:BASIC:1:2222;\n");
    const PackReport report = check();
    ASSERT_EQ(report.mixes.at(0).songs.size(), 2u);
    std::vector<std::string> said;
    for (const SongReport& each : report.mixes[0].songs) {
        for (const Finding& warning : each.warnings) {
            // The shared prefix picks up stops and tempos alike. The text is cut at " (" so that
            // the comparison does not depend on the detail in brackets.
            if (warning.code.rfind("negative-", 0) == 0) {
                said.push_back(each.folder + " " + warning.text.substr(0, warning.text.find(" (")));
            }
        }
    }
    // Songs come in folder order, so "dwi" is first although it was written last. The sm song has
    // eight places where time runs back: five are named one by one and the last three, at beats
    // 12, 14 and 16, are summed up in one line.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "dwi negative stop at beat 1: 1 step skipped",
                        "sm negative tempo at beat 2: 1 step skipped",
                        "sm negative stop at beat 4: 1 step skipped",
                        "sm negative stop at beat 6: 1 step skipped",
                        "sm negative stop at beat 8: 1 step skipped",
                        "sm negative stop at beat 10: 1 step skipped",
                        "sm 3 more negative stops and tempos, from beat 12 to beat 16: 3 steps skipped",
                    }));
}

TEST_F(SongCheckerTest, EachSongLeftOutForTheGamesOwnReason) {
    song("songs/Mix/a fine", Header + "#SINGLE:BASIC:3:2468;\n");
    writeFile("songs/Mix/b no steps/music.ogg", "");
    song("songs/Mix/c two steps", Header);
    writeFile("songs/Mix/c two steps/more.dwi", Header);
    song("songs/Mix/d no music", Header, "");
    song("songs/Mix/e no tempo", "#TITLE:X;\n#SINGLE:BASIC:1:2;\n");
    writeFile("songs/Mix/f plain file", "");
    song("songs/Mix/g upper case", "", "");
    writeFile("songs/Mix/g upper case/Song.DWI", Header);
    writeFile("songs/Mix/g upper case/Song.OGG", "");
    // The call above made an empty steps.dwi along with the folder. Left there beside Song.DWI, it
    // would make two step files, and the folder would be refused for that instead of showing that
    // upper-case extensions are accepted.
    std::remove("songs/Mix/g upper case/steps.dwi");
    const PackReport report = check();
    ASSERT_TRUE(report.readable);
    ASSERT_EQ(report.mixes.size(), 1u);
    std::map<std::string, std::string> reasons;
    for (const SongReport& each : report.mixes[0].songs)
        reasons[each.folder] = each.playable ? "" : each.reason.code;
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{{"a fine", ""},
                                                           {"b no steps", "no-step-file"},
                                                           {"c two steps", "several-step-files"},
                                                           {"d no music", "no-music"},
                                                           {"e no tempo", "no-tempo"},
                                                           {"f plain file", "not-a-folder"},
                                                           {"g upper case", ""}}));
    // The game lists exactly the playable ones.
    std::vector<SongInfo> listed;
    capturedOutput([&] { listed = scanMix("Mix"); });
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].folder, "songs/Mix/a fine");
    EXPECT_EQ(listed[1].folder, "songs/Mix/g upper case");
    const SongReport& fine = report.mixes[0].songs[0];
    // The title as read ends in a space, while the printed report below shows it as "Song" without
    // one.
    EXPECT_EQ(fine.title, "Song ");
    ASSERT_EQ(fine.charts.size(), 1u);
    EXPECT_EQ(fine.charts[0].difficulty, "BASIC");
    EXPECT_EQ(fine.charts[0].rating, 3);
    EXPECT_EQ(fine.charts[0].steps, 4u);
    EXPECT_EQ(fine.musicFile, "music.ogg");
    // The tolerance has to cover the 0.12 s between the 3 s asked for and the 2.88 s decoded.
    EXPECT_NEAR(fine.musicSeconds, 3, 0.15);
    EXPECT_TRUE(fine.warnings.empty());
    const SongReport& upper = report.mixes[0].songs.back();
    EXPECT_EQ(upper.musicFile, "Song.OGG");

    const auto [text, status] = runCheck("");
    // One song left out is enough for status 1. Warnings alone leave it at 0, as the JSON run in a
    // later test shows.
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find("Mix\n  a fine: playable: \"Song\" by Someone; charts BASIC 3 (4 steps); music "
                        "music.ogg, 0:03\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  d no music: left out: no music file"), std::string::npos) << text;
    EXPECT_NE(text.find("\n7 song folders in 1 mix: 2 playable, 5 left out; 2 warnings\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Scanning"), std::string::npos);  // the game's console lines stay out of the report
}

TEST_F(SongCheckerTest, FilesThatAreNoStepOrMusicFilesAreLeftOutAndTheCheckEnds) {
    song("songs/Mix/fifo", "", "");
    std::remove("songs/Mix/fifo/steps.dwi");
    // Opening a fifo to read waits until something opens it to write, and here nothing does. The
    // checker has to look at the file's type before opening it, or this test would hang rather
    // than fail.
    ASSERT_EQ(mkfifo("songs/Mix/fifo/x.dwi", 0644), 0);
    writeFile("songs/Mix/fifo/music.ogg", readFile("tone.ogg"));
    song("songs/Mix/fifo music", Header + "#SINGLE:BASIC:1:2;\n", "");
    ASSERT_EQ(mkfifo("songs/Mix/fifo music/x.ogg", 0644), 0);
    song("songs/Mix/folder", "");
    std::remove("songs/Mix/folder/steps.dwi");
    makeFolder("songs/Mix/folder/x.dwi");
    song("songs/Mix/empty", "");
    // The header comes on top of a full cap of zeros, so the file is too large by the header's
    // length.
    song("songs/Mix/huge", Header + std::string(StepFileByteCap, '0'));
    const PackReport report = check();
    std::map<std::string, std::string> reasons;
    for (const SongReport& each : report.mixes.at(0).songs) reasons[each.folder] = each.reason.text;
    EXPECT_EQ(reasons["fifo"].rfind("x.dwi is not a regular file", 0), 0u) << reasons["fifo"];
    EXPECT_EQ(reasons["fifo music"].rfind("x.ogg is not a regular file", 0), 0u) << reasons["fifo music"];
    EXPECT_EQ(reasons["folder"].rfind("x.dwi is not a regular file", 0), 0u) << reasons["folder"];
    EXPECT_EQ(reasons["empty"], "the step file is empty: it holds no byte");
    EXPECT_EQ(reasons["huge"].rfind("step file larger than 4 MB", 0), 0u) << reasons["huge"];
    // The tool itself, fifos and all, ends with its report.
    const auto [text, status] = runCheck("");
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find("\n5 song folders in 1 mix: 0 playable, 5 left out;"), std::string::npos) << text;
}

TEST_F(SongCheckerTest, WhatIsCutToFitTheConsoleIsSaid) {
    std::string many = Header + "#SINGLE:BASIC:1:";
    // One step more than a chart may hold, so exactly one is reported as left out.
    many += std::string(MaxChartItems + 1, '2') + ";\n";
    song("songs/Mix/many", many);
    song("songs/Mix/long", "#TITLE:" + std::string(HeaderValueCap + 1, 't') + ";\n#BPM:120;\n#SINGLE:BASIC:1:2;\n");
    // 3 s of music: the steps from 13 s on are never reached.
    song("songs/Mix/late", Header + "#SINGLE:BASIC:1:" + std::string(80, '2') + ";\n");
    const PackReport report = check();
    std::map<std::string, const SongReport*> songs;
    // The map points into the report, which must outlive it unchanged.
    for (const SongReport& each : report.mixes.at(0).songs) songs[each.folder] = &each;
    const auto text = [&](const std::string& name, const std::string& code) {
        for (const Finding& warning : songs.at(name)->warnings) {
            if (warning.code == code) return warning.text;
        }
        // A missing warning comes back as readable text, so the comparison fails with the name of
        // the code that was expected. A missing folder makes at() throw instead.
        return std::string("(no " + code + ")");
    };
    EXPECT_EQ(text("many", "too-many-steps").rfind("1 step or mine is left out", 0), 0u) << text("many", "too-many-steps");
    EXPECT_EQ(text("long", "cut-header-value").rfind("1 header value is longer than 1024 bytes", 0), 0u);
    EXPECT_EQ(songs.at("long")->title.size(), HeaderValueCap);
    // Eighths of 250 ms from -128 ms: those past 2.88 + 10 s are the last 27 of 80 ...
    EXPECT_EQ(text("late", "late-steps-dropped").rfind("27 steps and mines lie more than 10 s after", 0), 0u)
        << text("late", "late-steps-dropped");
    ASSERT_EQ(songs.at("late")->charts.size(), 1u);
    // Step i, counted from 0, lies at -128 + 250 * i ms and the limit is 12880 ms. Step 52 at
    // 12872 ms is kept and step 53 at 13122 ms is dropped, which leaves 0 to 52: 53 steps.
    EXPECT_EQ(songs.at("late")->charts[0].steps, 53u);  // ... and the chart is counted without them
}

TEST_F(SongCheckerTest, WarningsForWhatTheGameReadsDifferently) {
    // Long enough to be over the limit for both the title and the artist, so one name serves to
    // raise both warnings.
    const std::string longName(41, 'x');
    struct Case {
        const char* name;
        std::string dwi;
        std::set<std::string> codes;
    };
    // Each row should raise its own codes and no more. In "freeze" the negative value skips no
    // step, since the one step comes before it, so no negative-stop warning is due. In "stray" the
    // marks after "(" and after the space follow no note, while the one in "4!4" does; the final 4
    // then closes that hold, so no open-hold is due either.
    const std::vector<Case> cases = {
        {"styles",
         Header + "#DOUBLE:BASIC:2:22;\n#SOLO:BASIC:2:22;\n#SINGLE:BASIC:1:2;\n",
         {"other-play-styles"}},
        {"beginner", Header + "#SINGLE:BEGINNER:1:2;\n#SINGLE:BASIC:1:2;\n", {"other-difficulty"}},
        {"keys",
         Header + "#DISPLAYBPM:150;\n#CDTITLE:x.png;\n#GENRE:Pop;\n#FILE:a.mp3;\n#SINGLE:BASIC:1:2;\n",
         {"ignored-key"}},
        {"late", Header + "#SINGLE:BASIC:1:" + std::string(16, '2') + ";\n", {"steps-after-music"}},
        {"tempo", Header + "#CHANGEBPM:8=0,12=;\n#SINGLE:BASIC:1:2;\n", {"dropped-tempo-changes"}},
        {"freeze", Header + "#FREEZE:8=-100,x;\n#SINGLE:BASIC:1:2;\n", {"dropped-freezes"}},
        {"open", Header + "#SINGLE:BASIC:1:4!4;\n", {"open-hold"}},
        {"stray", Header + "#SINGLE:BASIC:1:(!4)4!4 !4;\n", {"stray-hold-mark"}},
        {"titles",
         "#TITLE:" + longName + ";\n#ARTIST:" + longName + ";\n#BPM:120;\n#SINGLE:BASIC:1:2;\n",
         {"long-title", "long-artist"}},
        {"nothing", Header, {"no-charts"}},
    };
    for (const Case& c : cases) song(std::string("songs/Mix/") + c.name, c.dwi);
    writeFile("songs/Mix/broken/steps.dwi", Header + "#SINGLE:BASIC:1:2;\n");
    // Bytes that are no Ogg stream. The song still counts as playable, and the music that cannot
    // be decoded is a warning.
    writeFile("songs/Mix/broken/music.ogg", std::string(3000, 'x'));
    // Music the game refuses for its length, which steplane-decode names so too.
    writeFile("songs/Mix/long/steps.dwi", Header + "#SINGLE:BASIC:1:2;\n");
    ASSERT_TRUE(makeTone("songs/Mix/long/music.ogg", 4000, 1, MaxMusicSeconds + 5));
    // Music the game refuses for its comments, in the game's words.
    writeFile("songs/Mix/comments/steps.dwi", Header + "#SINGLE:BASIC:1:2;\n");
    ASSERT_TRUE(makeTone("songs/Mix/comments/music.ogg", 8000, 1, 1, 1, 2 << 20));
    const PackReport report = check();
    std::map<std::string, std::set<std::string>> found;
    for (const SongReport& each : report.mixes.at(0).songs) {
        EXPECT_TRUE(each.playable) << each.folder;
        found[each.folder] = codesOf(each.warnings);
    }
    // Whole sets are compared, so an unexpected extra warning fails as surely as a missing one.
    for (const Case& c : cases) EXPECT_EQ(found[c.name], c.codes) << c.name;
    EXPECT_EQ(found["broken"], std::set<std::string>{"undecodable-music"});
    EXPECT_EQ(found["long"], std::set<std::string>{"music-too-long"});
    EXPECT_EQ(found["comments"], std::set<std::string>{"music-comments-too-large"});
    // Eighths at 120 BPM from -128 ms to 3622 ms; the tone's decoded length is 2.88 s.
    for (const SongReport& each : report.mixes[0].songs) {
        if (each.folder == "long") {
            EXPECT_EQ(each.warnings.at(0).text.rfind("music longer than 20 minutes:", 0), 0u);
        }
        if (each.folder == "comments") {
            // The checker's text leaves out the file name, so it is added here before comparing
            // with the game's own line. The two wordings must change together.
            EXPECT_EQ(each.warnings.at(0).text + ":songs/Mix/comments/music.ogg",
                      commentsTooLargeLine("songs/Mix/comments/music.ogg"));
        }
        if (each.folder != "late") continue;
        // Of the 16 eighths, the one at 2872 ms still falls inside the music's 2880 ms. Those at
        // 3122, 3372 and 3622 ms come after it, hence three steps with the last at 0:03.6.
        EXPECT_NE(each.warnings[0].text.find(
                      "BASIC: 3 steps come after the music ends at 0:02.9 (the last at 0:03.6)"),
                  std::string::npos)
            << each.warnings[0].text;
    }
    const auto [json, status] = runCheck("--json songs/");
    EXPECT_EQ(status, 0);  // every song playable, warnings or not
    // The folder was given as "songs/" and is reported without its closing slash.
    EXPECT_EQ(
        json.rfind("{\"songsFolder\": \"songs\", \"readable\": true, \"mixes\": [{\"mix\": \"Mix\", ", 0), 0u)
        << json;
    // "4!4" is a single step that starts a hold, so the chart counts one step although the note
    // appears twice.
    EXPECT_NE(
        json.find("{\"folder\": \"open\", \"playable\": true, \"title\": \"Song\", \"artist\": \"Someone\", "
                  "\"charts\": [{\"difficulty\": \"BASIC\", \"rating\": 1, \"steps\": 1, \"rolls\": 0, \"mines\": 0}], \"music\": "
                  "\"music.ogg\", \"musicSeconds\": 2.8"),
        std::string::npos)
        << json;
    // Thirteen songs are the ten cases and the three with odd music. The warnings add up to 17:
    // four ignored keys, two long names, one from each of the other eight cases and one from each
    // of the three music files. A new case changes these totals.
    EXPECT_NE(json.find("\"summary\": {\"mixes\": 1, \"songs\": 13, \"playable\": 13, \"leftOut\": 0, "
                        "\"warnings\": 17}}"),
              std::string::npos)
        << json;
}

TEST_F(SongCheckerTest, MixesThatHoldNoSongsAndAMissingSongsFolder) {
    makeFolder("songs/Empty");
    writeFile("songs/readme.txt", "");
    const PackReport report = check();
    // A plain file beside the mixes gets an entry too, so that it can carry its warning. Neither
    // entry holds a song left out, so the run below still ends with 0.
    ASSERT_EQ(report.mixes.size(), 2u);
    EXPECT_EQ(codesOf(report.mixes[0].warnings), std::set<std::string>{"empty-mix"});
    EXPECT_EQ(codesOf(report.mixes[1].warnings), std::set<std::string>{"not-a-mix"});
    EXPECT_EQ(runCheck("songs").second, 0);
    const auto [text, status] = runCheck("nowhere");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(text.rfind("No songs folder at nowhere", 0), 0u) << text;
    // A wrong option has a status of its own, apart from the 1 for a missing folder or songs left
    // out.
    EXPECT_EQ(runCheck("--bogus").second, 2);
}

TEST_F(SongCheckerTest, OnePackIsCheckedAsOneMix) {
    song("Downloads/My Pack/a song", Header + "#SINGLE:BASIC:3:2468;\n");
    song("Downloads/My Pack/b song", Header + "#SINGLE:BASIC:3:2468;\n");
    // The upper-case name must still count as a step file, or the summary below would not reach
    // two playable songs.
    std::rename("Downloads/My Pack/b song/steps.dwi", "Downloads/My Pack/b song/STEPS.DWI");
    // The inner quotes keep the shell from splitting the path at its space. The closing slash must
    // not end up in the mix's name, which is taken from the last folder.
    const auto [text, status] = runCheck("\"Downloads/My Pack/\"");
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(text.rfind("Downloads/My Pack holds song folders, not mixes: checked as one mix", 0), 0u) << text;
    EXPECT_NE(text.find("\nMy Pack\n  a song: playable"), std::string::npos) << text;
    EXPECT_NE(text.find("\n2 song folders in 1 mix: 2 playable, 0 left out"), std::string::npos) << text;
    // A folder of mixes is not taken for a pack.
    song("songs/Mix/a song", Header + "#SINGLE:BASIC:3:2468;\n");
    // Guards the other direction: here the step files lie one level deeper, below a mix, so the
    // notice about a single pack must not appear.
    EXPECT_EQ(runCheck("songs").first.find("not mixes"), std::string::npos);
}

}  // namespace
