// The demo mix: every chart in time order with its holds closed, ratings
// that grow with difficulty, and every step on an audible sound; the SSC
// song's steps too, timed here by the rules of its own file.
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <vector>

namespace {

struct Item {
    bool hold;
    double time, endTime;
};

struct ChartSummary {
    int rating = 0;
    std::vector<Item> items;
    int rolls = 0, mines = 0;
};

// The four charts of steplane-chart's JSON for the file; freezes: how many it lists.
std::vector<ChartSummary> readCharts(const std::string& dwi, int& freezes) {
    ScratchFolder folder;
    const std::string json = folder.path() + "/charts.json";
    const std::string command = buildTool("steplane-chart") + " '" + dwi + "' > " + json;
    if (std::system(command.c_str()) != 0) return {};
    const std::string text = readFile(json);
    const size_t list = text.find("\"freezes\": [");
    const std::string freezeList = list == std::string::npos ? "" : text.substr(list, text.find(']', list) - list);
    freezes = 0;
    for (size_t at = freezeList.find("{\"beat\": "); at != std::string::npos; at = freezeList.find("{\"beat\": ", at + 1)) {
        ++freezes;
    }
    std::vector<ChartSummary> charts;
    const std::regex chartPattern(R"re(\{"difficulty": "\w+", "rating": (\d+), "items": \[)re");
    const std::regex itemPattern(R"re(\{"kind": "(\w+)", "direction": \d, "time": ([-0-9.e+]+), "beat": [-0-9.e+]+(?:, "endTime": ([-0-9.e+]+))?\})re");
    for (std::sregex_iterator c(text.begin(), text.end(), chartPattern), end; c != end; ++c) {
        ChartSummary chart;
        chart.rating = std::stoi((*c)[1]);
        const size_t from = c->position() + c->length();
        const size_t to = text.find("]", from);
        const std::string items = text.substr(from, to - from);
        const size_t mines = text.find("\"mines\": [", to);
        const size_t chartEnd = text.find("{\"difficulty\"", to);
        if (mines != std::string::npos && mines < chartEnd) {
            const std::string list = text.substr(mines, text.find(']', mines) - mines);
            for (size_t at = list.find("{\"direction\""); at != std::string::npos; at = list.find("{\"direction\"", at + 1)) {
                ++chart.mines;
            }
        }
        for (std::sregex_iterator i(items.begin(), items.end(), itemPattern); i != end; ++i) {
            const bool hold = (*i)[1] == "hold" || (*i)[1] == "roll";
            chart.rolls += (*i)[1] == "roll";
            chart.items.push_back({hold, std::stod((*i)[2]), hold ? std::stod((*i)[3]) : 0});
        }
        charts.push_back(chart);
    }
    return charts;
}

// The music as the game decodes it: 16-bit mono at 22050 Hz.
std::vector<int16_t> decode(const std::string& music) {
    ScratchFolder folder;
    const std::string raw = folder.path() + "/music.raw";
    const std::string command = buildTool("steplane-decode") + " '" + music + "' " + raw +
                                " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    const std::string bytes = readFile(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Mean energy of the signal's first difference (its sharp edges) over a stretch of ms.
double edgeEnergy(const std::vector<int16_t>& s, double fromMs, double toMs) {
    const long a = std::max(1L, static_cast<long>(fromMs * 22.05));
    const long b = std::min(static_cast<long>(s.size()), static_cast<long>(toMs * 22.05));
    double sum = 0;
    for (long i = a; i < b; ++i) sum += std::pow(s[i] - s[i - 1], 2.0);
    return b > a ? sum / (b - a) : 0;
}

// A sound starts at t: the edges right after it are far stronger than just before.
bool onsetAt(const std::vector<int16_t>& s, double t) {
    return edgeEnergy(s, t - 2, t + 20) > 2 * edgeEnergy(s, t - 45, t - 8) + 1;
}

// Every time lies on a sound start; 30 ms later most do not, or the check tells nothing.
void expectOnTheMusic(const std::vector<double>& times, const std::vector<int16_t>& music) {
    int onTime = 0, late = 0;
    for (double t : times) {
        EXPECT_GT(t, 1000);
        EXPECT_LT(t, music.size() / 22.05 - 2000);
        onTime += onsetAt(music, t);
        late += onsetAt(music, t + 30);
    }
    EXPECT_EQ(onTime, static_cast<int>(times.size()));
    EXPECT_LT(late, static_cast<int>(times.size()) / 2);
}

TEST(DemoMix, ChartsAreOrderedClosedRatedAndOnTheMusic) {
    const std::filesystem::path mix = std::filesystem::path(STEPLANE_BUILD_DIR) / "game/songs/Demo Mix";
    int songs = 0, mp3Songs = 0, freezeSongs = 0, sscSongs = 0;
    for (const auto& folder : std::filesystem::directory_iterator(mix)) {
        if (!folder.is_directory()) {
            // Beside the songs, the mix's banner alone.
            EXPECT_EQ(folder.path().filename(), "banner.png");
            continue;
        }
        std::string dwi, ssc, musicFile, banner;
        int files = 0;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            ++files;
            if (file.path().extension() == ".dwi") dwi = file.path().string();
            if (file.path().extension() == ".ssc") ssc = file.path().string();
            if (file.path().extension() == ".ogg" || file.path().extension() == ".mp3") musicFile = file.path().string();
            if (file.path().extension() == ".png") banner = file.path().filename().string();
        }
        SCOPED_TRACE(folder.path().filename().string());
        ASSERT_FALSE(musicFile.empty());
        // Every song's banner: found by its name, or named by the SSC file.
        EXPECT_EQ(banner, dwi.empty() ? "title art.png" : "banner.png");
        if (dwi.empty()) {
            // The SSC song: alone with its music, which it names, and with
            // stops, a tempo change, rolls and mines; its charts are checked
            // below like the DWI ones, as the reader times them.
            ASSERT_FALSE(ssc.empty());
            EXPECT_EQ(files, 3);
            const std::string text = readFile(ssc);
            EXPECT_NE(text.find("#BANNER:" + banner + ";"), std::string::npos);
            EXPECT_NE(text.find("#MUSIC:" + std::filesystem::path(musicFile).filename().string() + ";"), std::string::npos);
            EXPECT_NE(text.find("#STOPS:"), std::string::npos);
            EXPECT_NE(text.find("#BPMS:0.000=124.000,"), std::string::npos);
            dwi = ssc;
            ++sscSongs;
        }
        mp3Songs += musicFile.size() > 4 && musicFile.compare(musicFile.size() - 4, 4, ".mp3") == 0;
        int freezes = 0;
        const std::vector<ChartSummary> charts = readCharts(dwi, freezes);
        ASSERT_EQ(charts.size(), 4u);
        freezeSongs += freezes > 0;
        const std::vector<int16_t> music = decode(musicFile);
        const double seconds = music.size() / 22050.0;
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 90);
        int previousRating = 0;
        for (const ChartSummary& chart : charts) {
            EXPECT_GT(chart.rating, previousRating);
            EXPECT_LE(chart.rating, 10);
            previousRating = chart.rating;
            // Only the SSC song drums rolls, and beyond its easiest chart keeps off mines.
            EXPECT_EQ(chart.rolls > 0, dwi == ssc);
            EXPECT_EQ(chart.mines > 0, dwi == ssc && chart.rating > charts[0].rating);
            ASSERT_GT(chart.items.size(), 30u);
            std::vector<double> times;
            for (size_t i = 0; i < chart.items.size(); ++i) {
                const Item& item = chart.items[i];
                if (i > 0) {
                    EXPECT_GE(item.time, chart.items[i - 1].time);
                }
                if (item.hold) {
                    EXPECT_GT(item.endTime, item.time);
                }
                times.push_back(item.time);
            }
            expectOnTheMusic(times, music);
        }
        ++songs;
    }
    EXPECT_EQ(songs, 6);
    EXPECT_EQ(sscSongs, 1);
    EXPECT_EQ(mp3Songs, 1);
    EXPECT_EQ(freezeSongs, 1);
}

}  // namespace
