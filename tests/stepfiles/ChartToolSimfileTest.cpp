// steplane-chart on SM and SSC files: the song's extra header values, rolls
// beside holds, and each chart's mines.
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The output goes to a file beside the step file, inside the test's scratch folder; a second call
// with the same path overwrites it.
std::string chartJson(const std::string& path, const std::string& options = "") {
    const std::string json = path + ".json";
    // Single quotes keep a path with spaces whole, so the path itself must hold no single quote;
    // options stay unquoted and may be several words.
    const std::string command = buildTool("steplane-chart") + " " + options + " '" + path + "' > '" + json + "'";
    // The shell creates the output file even when the tool fails, so the status decides, and a
    // failure gives an empty text that matches no expectation.
    if (std::system(command.c_str()) != 0) return "";
    return readFile(json);
}

TEST(ChartToolSimfile, PrintsHeaderRollsAndMines) {
    ScratchFolder folder;
    const std::string path = folder.path() + "/Song.SM";
    writeFile(path, "#TITLE:T;\n#SUBTITLE:S;\n#ARTIST:A;\n#MUSIC:a b.ogg;\n#OFFSET:0.5;\n#BPMS:0=120;\n"
                    "#NOTES:dance-single::Medium:7::\n4M00\n3000\n;\n");
    // Offset 0.5 puts beat 0 at -500 - 128 = -628 ms. Two rows split the measure into 2 beats
    // each, 1000 ms at 120 BPM, so the roll ends at 372.
    const std::string expected =
        "{\"title\": \"T\", \"subtitle\": \"S\", \"music\": \"a b.ogg\", \"offset\": 0.5, \"artist\": \"A\", "
        "\"gap\": 0, \"bpm\": 120, \"sampleStart\": 15, \"charts\": ["
        "{\"difficulty\": \"BASIC\", \"rating\": 0, \"items\": [], \"mines\": []}, "
        "{\"difficulty\": \"ANOTHER\", \"rating\": 7, \"items\": ["
        "{\"kind\": \"tap\", \"direction\": 1, \"time\": -628, \"beat\": 0}, "
        "{\"kind\": \"roll\", \"direction\": 1, \"time\": -628, \"beat\": 0, \"endTime\": 372}], "
        "\"mines\": [{\"direction\": 2, \"time\": -628, \"beat\": 0}]}, "
        "{\"difficulty\": \"MANIAC\", \"rating\": 0, \"items\": [], \"mines\": []}, "
        "{\"difficulty\": \"SMANIAC\", \"rating\": 0, \"items\": [], \"mines\": []}]}\n";
    EXPECT_EQ(chartJson(path), expected);
    // Header-only keeps the rating but makes no step.
    const std::string header = chartJson(path, "--header-only");
    // Only the Medium chart has rating 7, so this match cannot come from one of the empty charts.
    EXPECT_NE(header.find("\"rating\": 7, \"items\": [], \"mines\": []"), std::string::npos) << header;
}

}  // namespace
