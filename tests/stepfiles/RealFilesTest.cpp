// The reader against the real step files of public song packs kept beside
// the repository: every file reads, and what it reads holds together.
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileTiming.h"
#include "support/TestFiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

const std::string RealFiles = std::string(STEPLANE_SHARED_DIR) + "/realdata/dwi";

// SOURCES.tsv rows by local file: column name to value.
std::map<std::string, std::map<std::string, std::string>> sources() {
    std::map<std::string, std::map<std::string, std::string>> rows;
    for (auto& row : readTable(RealFiles + "/SOURCES.tsv")) rows[row["local_file"]] = row;
    return rows;
}

// True when every "!" of the file follows a note character directly.
bool holdsFollowNotes(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '!' && (i == 0 || std::string("0123456789AB").find(text[i - 1]) == std::string::npos)) {
            return false;
        }
    }
    return true;
}

TEST(RealFiles, EveryFileReadsAndHoldsTogether) {
    if (!std::filesystem::exists(RealFiles)) {
        // Continuous integration always has them: missing there is a failure.
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "no shared step files at " << RealFiles;
        GTEST_SKIP() << "no shared step files here";
    }
    const auto rows = sources();
    int files = 0;
    for (const auto& [local, row] : rows) {
        const std::string path = RealFiles + "/" + local;
        SCOPED_TRACE(local);
        SongInfo full, header;
        full.clearCharts();
        header.clearCharts();
        ASSERT_TRUE(readDwi(full, path, false));
        ASSERT_TRUE(readDwi(header, path, true));
        ++files;
        EXPECT_EQ(full.title, header.title);
        EXPECT_TRUE(isValidTempo(full.bpm));
        EXPECT_EQ(full.title.find('\r'), std::string::npos);
        if (row.at("has_changebpm") == "yes") {
            EXPECT_FALSE(full.tempoChanges.empty());
        }
        const bool ordered = holdsFollowNotes(readFile(path));
        int singleCharts = 0;
        for (int d = Basic; d <= SManiac; ++d) {
            EXPECT_TRUE(header.chart(d).items.empty());
            EXPECT_EQ(header.chart(d).rating, full.chart(d).rating);
            singleCharts += full.chart(d).items.empty() ? 0 : 1;
            double previous = -1e300;
            std::map<double, double> timeAtBeat;
            for (StepSongItem* item : full.chart(d).items) {
                // Items at one beat share one time, holds and taps alike.
                const auto [at, fresh] = timeAtBeat.emplace(item->getBeat(), item->getTime());
                if (!fresh) {
                    EXPECT_EQ(at->second, item->getTime()) << "beat " << item->getBeat();
                }
                EXPECT_TRUE(std::isfinite(item->getTime()));
                EXPECT_GE(item->getDirection(), DirectionLeft);
                EXPECT_LE(item->getDirection(), DirectionRight);
                if (ordered) {
                    EXPECT_GE(item->getTime(), previous);
                }
                previous = item->getTime();
                if (item->kind == ItemHold) {
                    const double end = static_cast<StepSongHold*>(item)->getEndTime();
                    if (end != 0) {
                        EXPECT_GE(end, item->getTime());
                    }
                }
            }
        }
        if (row.at("chart_modes").find("SINGLE") != std::string::npos) {
            EXPECT_GT(singleCharts, 0);
        }
    }
    EXPECT_EQ(files, 60);
}

}  // namespace
