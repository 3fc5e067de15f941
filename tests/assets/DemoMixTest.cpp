// The demo mix: every chart in time order with its holds closed, ratings
// that grow with difficulty, and every step on an audible sound.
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
#include <vector>

namespace {

struct Item {
    bool hold;
    double time, endTime;
};

struct ChartSummary {
    int rating = 0;
    std::vector<Item> items;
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
        const size_t to = text.find("]}", from);
        const std::string items = text.substr(from, to - from);
        for (std::sregex_iterator i(items.begin(), items.end(), itemPattern); i != end; ++i) {
            const bool hold = (*i)[1] == "hold";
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

TEST(DemoMix, ChartsAreOrderedClosedRatedAndOnTheMusic) {
    const std::filesystem::path mix = std::filesystem::path(STEPLANE_BUILD_DIR) / "game/songs/Demo Mix";
    int songs = 0, mp3Songs = 0, freezeSongs = 0;
    for (const auto& folder : std::filesystem::directory_iterator(mix)) {
        std::string dwi, musicFile;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() == ".dwi") dwi = file.path().string();
            if (file.path().extension() == ".ogg" || file.path().extension() == ".mp3") musicFile = file.path().string();
        }
        SCOPED_TRACE(folder.path().filename().string());
        ASSERT_FALSE(dwi.empty());
        ASSERT_FALSE(musicFile.empty());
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
            ASSERT_GT(chart.items.size(), 30u);
            int onTime = 0, late = 0;
            for (size_t i = 0; i < chart.items.size(); ++i) {
                const Item& item = chart.items[i];
                if (i > 0) {
                    EXPECT_GE(item.time, chart.items[i - 1].time);
                }
                if (item.hold) {
                    EXPECT_GT(item.endTime, item.time);
                }
                EXPECT_GT(item.time, 1000);
                EXPECT_LT(item.time, seconds * 1000 - 2000);
                onTime += onsetAt(music, item.time);
                late += onsetAt(music, item.time + 30);
            }
            EXPECT_EQ(onTime, static_cast<int>(chart.items.size()));
            // The check itself tells: 30 ms off the steps most of them find no sound start.
            EXPECT_LT(late, static_cast<int>(chart.items.size()) / 2);
        }
        ++songs;
    }
    EXPECT_EQ(songs, 5);
    EXPECT_EQ(mp3Songs, 1);
    EXPECT_EQ(freezeSongs, 1);
}

}  // namespace
