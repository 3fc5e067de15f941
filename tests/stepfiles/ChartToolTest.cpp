// steplane-chart on any step file: texts as their characters, the scan's
// words for a file it does not read, and no list claimed empty that was
// not read.
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ToolRun {
    std::string out, err;
    int status;
};

ToolRun runChart(const std::string& arguments) {
    const std::string command = buildTool("steplane-chart") + " " + arguments + " > out.json 2> err.txt";
    const int status = std::system(command.c_str());
    return {readFile("out.json"), readFile("err.txt"), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(ChartTool, TextsComeOutAsTheirCharacters) {
    ScratchFolder folder;
    // UTF-8 with a character past U+FFFF, a DWI title in Latin-1, and a
    // music name with a byte that is no UTF-8 at all.
    writeFile("utf8.sm", "#TITLE:Caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x8E\xB5;\n#ARTIST:\"q\"\\;\n#MUSIC:a\xFF.ogg;\n"
                         "#BPMS:0=120;\n");
    writeFile("latin1.dwi", "#TITLE:Caf\xE9;\n#ARTIST:Tab\there;\n#BPM:120;\n");
    const ToolRun sm = runChart("utf8.sm");
    ASSERT_EQ(sm.status, 0) << sm.err;
    EXPECT_NE(sm.out.find("\"title\": \"Caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x8E\xB5\""), std::string::npos) << sm.out;
    EXPECT_NE(sm.out.find("\"artist\": \"\\\"q\\\"\\\\\""), std::string::npos) << sm.out;
    EXPECT_NE(sm.out.find("\"music\": \"a\\ufffd.ogg\""), std::string::npos) << sm.out;
    const ToolRun dwi = runChart("latin1.dwi");
    ASSERT_EQ(dwi.status, 0) << dwi.err;
    EXPECT_NE(dwi.out.find("\"title\": \"Caf\xC3\xA9 \""), std::string::npos) << dwi.out;
    EXPECT_NE(dwi.out.find("\"artist\": \"Tab\\u0009here \""), std::string::npos) << dwi.out;
}

TEST(ChartTool, AFileItDoesNotReadIsNamedInTheScansWords) {
    ScratchFolder folder;
    writeFile("empty.dwi", "");
    makeFolder("folder.sm");
    const struct {
        const char* path;
        const char* said;
    } cases[] = {
        {"empty.dwi", "steplane-chart: empty step file: empty.dwi\n"},
        {"folder.sm", "steplane-chart: folder.sm is not a regular file\n"},
        {"missing.ssc", "steplane-chart: cannot open missing.ssc\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runChart(c.path);
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_EQ(run.err, c.said);
        EXPECT_EQ(run.out, "") << c.path;
    }
}

TEST(ChartTool, AHeaderOnlyReadListsNoFreezesItDidNotRead) {
    ScratchFolder folder;
    writeFile("song.dwi", "#BPM:120;\n#CHANGEBPM:16=60;\n#FREEZE:8=500;\n#SINGLE:BASIC:3:2222;\n");
    const ToolRun full = runChart("song.dwi");
    EXPECT_NE(full.out.find("\"tempoChanges\": [{\"beat\": 4, \"bpm\": 60}], \"freezes\": [{\"beat\": 2, "
                            "\"length\": 500}]"),
              std::string::npos)
        << full.out;
    const ToolRun header = runChart("--header-only song.dwi");
    ASSERT_EQ(header.status, 0) << header.err;
    EXPECT_NE(header.out.find("\"tempoChanges\": [{\"beat\": 4, \"bpm\": 60}], \"charts\""), std::string::npos)
        << header.out;
    EXPECT_EQ(header.out.find("freezes"), std::string::npos) << header.out;
    // An SM file's stops and tempos are in its steps' times: no list claims there are none.
    writeFile("song.sm", "#BPMS:0=120,4=60;\n#STOPS:2=0.5;\n#NOTES:dance-single::Easy:1::\n1000\n;\n");
    for (const char* options : {"", "--header-only "}) {
        const ToolRun sm = runChart(std::string(options) + "song.sm");
        ASSERT_EQ(sm.status, 0) << sm.err;
        EXPECT_EQ(sm.out.find("freezes"), std::string::npos) << sm.out;
        EXPECT_EQ(sm.out.find("tempoChanges"), std::string::npos) << sm.out;
    }
}

}  // namespace
