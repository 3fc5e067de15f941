// One real song written in both formats ("02 Ants" of the Bhop Ball pack,
// DWI and SM): read by the two readers it gives the same steps, with the
// same holds (the SM file's rolls are the DWI file's holds), at the same
// times within a millisecond.
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

struct Step {
    double time;
    int direction;
    bool hold;
    double endTime;
};

std::vector<Step> stepsOf(const Chart& chart) {
    std::vector<Step> steps;
    for (StepSongItem* item : chart.items) {
        const bool hold = item->kind == ItemHold;
        steps.push_back({item->getTime(), item->getDirection(), hold,
                         hold ? static_cast<StepSongHold*>(item)->getEndTime() : 0});
    }
    // Same-beat items of the two readers come in different panel orders.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return std::make_tuple(std::lround(a.time), a.direction, a.hold) <
               std::make_tuple(std::lround(b.time), b.direction, b.hold);
    });
    return steps;
}

TEST(FormatPair, TheSameSongFromItsDwiAndItsSmFileStepsAlike) {
    const std::string shared = std::string(STEPLANE_SHARED_DIR) + "/realdata/";
    const std::string dwi = shared + "dwi/noahm__simfile-parser/packs__Bhop Ball__[T07] Ants (No CMOD)__02 Ants.dwi";
    const std::string sm = shared + "sm/noahm__simfile-parser/Bhop Ball__[T07] Ants (No CMOD)__02 Ants.sm";
    if (!std::filesystem::exists(dwi) || !std::filesystem::exists(sm)) GTEST_SKIP() << "no shared step files here";
    SongInfo fromDwi, fromSm;
    fromDwi.clearCharts();
    fromSm.clearCharts();
    ASSERT_TRUE(readDwi(fromDwi, dwi, false));
    ASSERT_TRUE(readSimfile(fromSm, sm, false));
    const std::vector<Step> a = stepsOf(fromDwi.chart(SManiac)), b = stepsOf(fromSm.chart(SManiac));
    ASSERT_GT(a.size(), 600u);
    ASSERT_EQ(a.size(), b.size());
    bool rolls = false;
    for (StepSongItem* item : fromSm.chart(SManiac).items) {
        rolls = rolls || (item->kind == ItemHold && static_cast<StepSongHold*>(item)->roll);
    }
    EXPECT_TRUE(rolls);
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(a[i].direction, b[i].direction);
        EXPECT_EQ(a[i].hold, b[i].hold);
        EXPECT_NEAR(a[i].time, b[i].time, 1.0);
        if (a[i].hold) {
            EXPECT_NEAR(a[i].endTime, b[i].endTime, 1.0);
        }
        worst = std::max(worst, std::abs(a[i].time - b[i].time));
    }
    RecordProperty("worstMs", std::to_string(worst));
}

}  // namespace
