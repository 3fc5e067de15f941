// The real step files kept beside the repository (60 DWI, 47 SM and SSC), each in a song
// folder of a scratch mix with our own music of the right length: the song
// select lists them all, and steplane-check finds each playable with the
// warnings that the file's own text calls for.
#include "check/ReportPrinter.h"
#include "check/SongChecker.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"
#include "library/SongLibrary.h"
#include "support/Fixtures.h"
#include "support/GameWorld.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace {

const std::string RealFiles = std::string(STEPLANE_SHARED_DIR) + "/realdata/dwi";
// The longest music made for a song: the game decodes at most 20 minutes.
constexpr double LongestMusicMs = 20 * 60 * 1000;

struct RealSong {
    std::string source;  // path of the real file
    std::string folder;  // song folder in the scratch mix
    std::string chartModes;
    double musicMs = 0;
    bool capped = false;
};

std::vector<RealSong> realSongs() {
    std::vector<RealSong> songs;
    for (auto& row : readTable(RealFiles + "/SOURCES.tsv")) {
        RealSong song;
        song.source = RealFiles + "/" + row["local_file"];
        char number[8];
        snprintf(number, sizeof number, "%02zu", songs.size() + 1);
        song.folder = std::string(number);
        song.chartModes = row["chart_modes"];
        songs.push_back(song);
    }
    return songs;
}

// Music long enough for every step and hold of the file, two seconds more.
double neededMusicMs(const std::string& path) {
    SongInfo song;
    song.clearCharts();
    if (stepFileKindOf(path) == "dwi") {
        readDwi(song, path, false);
    } else {
        readSimfile(song, path, false);
    }
    double last = 0;
    for (const Chart& chart : song.charts) {
        for (StepSongItem* item : chart.items) {
            last = std::max(last, item->getTime());
            if (item->kind == ItemHold) last = std::max(last, static_cast<StepSongHold*>(item)->getEndTime());
        }
    }
    return last + 2000;
}

// The warnings that the file's text calls for, found without the reader.
std::multiset<std::string> expectedWarnings(const RealSong& song) {
    std::multiset<std::string> codes;
    std::string text = readFile(song.source);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (song.chartModes.find_first_of("DCO") != std::string::npos) codes.insert("other-play-styles");
    std::set<std::string> kinds, keys;
    const std::regex single(R"(^#SINGLE:(\w+):)", std::regex::multiline);
    for (std::sregex_iterator it(text.begin(), text.end(), single), end; it != end; ++it)
        kinds.insert((*it)[1]);
    for (const std::string& kind : kinds) {
        if (kind != "BASIC" && kind != "ANOTHER" && kind != "MANIAC" && kind != "SMANIAC")
            codes.insert("other-difficulty");
    }
    const std::regex key(R"(^#(DISPLAYBPM|CDTITLE|GENRE|FILE):)", std::regex::multiline);
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) keys.insert((*it)[1]);
    for (size_t i = 0; i < keys.size(); ++i) codes.insert("ignored-key");

    // "!" in the note text of the four charts the game reads, not straight after a note.
    int stray = 0;
    for (const char* kind : {"BASIC:", "ANOTHER:", "MANIAC:", "SMANIAC:"}) {
        const std::string start = std::string("\n#SINGLE:") + kind;
        for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
            size_t i = text.find(':', at + start.size()) + 1;  // past the rating
            char previous = ':';
            for (; i < text.size() && text[i] != ';'; ++i) {
                if (text[i] == '\n') continue;
                if (text[i] == '!' && std::string("012346789AB").find(previous) == std::string::npos) ++stray;
                previous = text[i];
            }
        }
    }
    if (stray) codes.insert("stray-hold-mark");
    std::smatch title;
    if (std::regex_search(text, title, std::regex(R"(#TITLE:([^;\n]*))")) &&
        title[1].str().size() > SongSelectRowCharacters) {
        codes.insert("long-title");
    }
    return codes;
}

// Codes of warnings the file text alone does not settle: they are checked
// against the reader here.
std::multiset<std::string> textualCodes(const std::vector<Finding>& warnings) {
    std::multiset<std::string> codes;
    for (const Finding& warning : warnings) {
        if (warning.code != "open-hold" && warning.code != "steps-after-music" && warning.code != "late-steps-dropped" &&
            warning.code != "negative-stop") {
            codes.insert(warning.code);
        }
    }
    return codes;
}

// Our quiet 8000 Hz tones for every song, made on every core; false when
// one could not be made.
bool makeMusic(const std::vector<RealSong>& songs, const std::string& mix) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(2u, std::thread::hardware_concurrency()); ++w) {
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < songs.size();) {
                if (!makeTone(mix + "/" + songs[i].folder + "/music.ogg", 8000, 1, songs[i].musicMs / 1000)) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return failures == 0;
}

// How many songs (and list entries, the same number) the song select of the mix lists.
size_t listedSongs(const std::string& mix) {
    writeMenuArt();
    copyStandardCommands();
    Session session;
    auto* select = new StepMenuSong(session, mix);
    capturedOutput([&] { select->init(); });
    const size_t listed = select->songs.size();
    EXPECT_EQ(select->menuList->entries.size(), listed);
    select->end();
    stopMusic();
    return listed;
}

TEST(RealPack, EverySongIsListedAndCheckedWithTheWarningsItsFileCallsFor) {
    if (!std::filesystem::exists(RealFiles)) GTEST_SKIP() << "no shared step files here";
    ScratchFolder scratch;
    std::vector<RealSong> songs = realSongs();
    ASSERT_EQ(songs.size(), 60u);
    for (RealSong& song : songs) {
        const std::string folder = "songs/Real/" + song.folder;
        makeFolder(folder);
        std::filesystem::copy_file(song.source,
                                   folder + "/" + std::filesystem::path(song.source).filename().string());
        song.musicMs = neededMusicMs(song.source);
        song.capped = song.musicMs > LongestMusicMs;
        song.musicMs = std::min(song.musicMs, LongestMusicMs);
    }
    ASSERT_TRUE(makeMusic(songs, "songs/Real"));

    SimulatedDevices machine;
    EXPECT_EQ(listedSongs("Real"), 60u);

    PackReport report;
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    ASSERT_EQ(report.mixes.size(), 1u);
    ASSERT_EQ(report.mixes[0].songs.size(), 60u);
    EXPECT_TRUE(report.mixes[0].warnings.empty());
    for (size_t i = 0; i < songs.size(); ++i) {
        const SongReport& checked = report.mixes[0].songs[i];
        SCOPED_TRACE(songs[i].source);
        EXPECT_TRUE(checked.playable) << checked.reason.text;
        EXPECT_FALSE(checked.charts.empty());
        // Our own encoder may end its last block a little short of the length asked for.
        EXPECT_NEAR(checked.musicSeconds * 1000, songs[i].musicMs, 200);
        EXPECT_EQ(textualCodes(checked.warnings), expectedWarnings(songs[i]));
        const bool late = std::any_of(checked.warnings.begin(), checked.warnings.end(),
                                      [](const Finding& w) { return w.code == "steps-after-music"; });
        EXPECT_EQ(late, songs[i].capped);
        const bool dropped = std::any_of(checked.warnings.begin(), checked.warnings.end(),
                                         [](const Finding& w) { return w.code == "late-steps-dropped"; });
        EXPECT_TRUE(!dropped || songs[i].capped);
        // Every hold the reader leaves open, and no other, is named, of those the game keeps.
        SongInfo read;
        read.clearCharts();
        readDwi(read, songs[i].source, false);
        size_t open = 0;
        for (Chart& chart : read.charts) {
            chart.dropAfter(checked.musicSeconds * 1000 + LateItemLimitMs);
            for (StepSongItem* item : chart.items) {
                open += item->kind == ItemHold && static_cast<StepSongHold*>(item)->getEndTime() == 0;
            }
        }
        EXPECT_EQ(static_cast<size_t>(std::count_if(checked.warnings.begin(), checked.warnings.end(),
                                                    [](const Finding& w) { return w.code == "open-hold"; })),
                  open);
        // The steps negative freezes take time back over are all said, one line a freeze or summed up.
        size_t passed = 0, said = 0;
        for (const auto& entry : read.notes.passedSteps) passed += static_cast<size_t>(entry.second);
        for (const Finding& w : checked.warnings) {
            std::smatch steps;
            if (w.code == "negative-stop" && std::regex_search(w.text, steps, std::regex(R"(: (\d+) steps? skipped)"))) {
                said += std::stoul(steps[1].str());
            }
        }
        EXPECT_EQ(said, passed);
        if (std::regex_search(readFile(songs[i].source), std::regex(R"(#FREEZE:[^;\n]*=-)"))) {
            EXPECT_GT(passed, 0u);
        }
    }

    FILE* out = fopen("report.txt", "w");
    printText(report, out);
    fclose(out);
    const std::string text = readFile("report.txt");
    EXPECT_EQ(text.find(": left out:"), std::string::npos);
    EXPECT_NE(text.find("60 song folders in 1 mix: 60 playable, 0 left out;"), std::string::npos);
}

TEST(RealPack, EverySimfileIsListedAndPlayableWithTheChartsItHolds) {
    const std::string files = std::string(STEPLANE_SHARED_DIR) + "/realdata/sm";
    if (!std::filesystem::exists(files)) GTEST_SKIP() << "no shared step files here";
    ScratchFolder scratch;
    std::vector<RealSong> songs;
    for (auto& row : readTable(files + "/SOURCES.tsv")) {
        RealSong song;
        song.source = files + "/" + row["local_file"];
        char number[8];
        snprintf(number, sizeof number, "%02zu", songs.size() + 1);
        song.folder = number;
        const std::string folder = "songs/Real/" + song.folder;
        makeFolder(folder);
        // Kept under its own name: the music the file names is not there, so
        // the folder's own ".ogg" is played.
        std::filesystem::copy_file(song.source, folder + "/" + std::filesystem::path(song.source).filename().string());
        song.musicMs = std::min(neededMusicMs(song.source), LongestMusicMs);
        songs.push_back(song);
    }
    ASSERT_EQ(songs.size(), 47u);
    ASSERT_TRUE(makeMusic(songs, "songs/Real"));

    SimulatedDevices machine;
    EXPECT_EQ(listedSongs("Real"), 47u);

    PackReport report;
    capturedOutput([&] { report = checkSongsFolder("songs"); });
    ASSERT_EQ(report.mixes.size(), 1u);
    ASSERT_EQ(report.mixes[0].songs.size(), 47u);
    for (size_t i = 0; i < songs.size(); ++i) {
        const SongReport& checked = report.mixes[0].songs[i];
        SCOPED_TRACE(songs[i].source);
        EXPECT_TRUE(checked.playable) << checked.reason.text;
        EXPECT_FALSE(checked.charts.empty());
        EXPECT_EQ(checked.musicFile, "music.ogg");
        // The counts the checker reports are those of the charts the game plays.
        SongInfo read;
        read.clearCharts();
        readSimfile(read, songs[i].source, false);
        std::vector<std::array<size_t, 3>> counts;  // steps, rolls, mines
        for (const Chart& chart : read.charts) {
            if (chart.items.empty() && !chart.rating) continue;
            // Every SM hold or roll has its head as a tap: the taps are the steps.
            size_t taps = 0, rolls = 0;
            for (StepSongItem* item : chart.items) {
                taps += item->kind == ItemTap;
                rolls += item->kind == ItemHold && static_cast<StepSongHold*>(item)->roll;
            }
            counts.push_back({taps, rolls, chart.mines.size()});
        }
        std::vector<std::array<size_t, 3>> reported;
        for (const ChartOffer& offer : checked.charts) reported.push_back({offer.steps, offer.rolls, offer.mines});
        EXPECT_EQ(reported, counts);
    }
    FILE* out = fopen("report.txt", "w");
    printText(report, out);
    fclose(out);
    const std::string text = readFile("report.txt");
    EXPECT_EQ(text.find(": left out:"), std::string::npos) << text;
    EXPECT_NE(text.find("47 song folders in 1 mix: 47 playable, 0 left out;"), std::string::npos) << text;
    EXPECT_NE(text.find(" mines)"), std::string::npos);
}

}  // namespace
