// Every chart of a song is played as chosen, Beginner and each Edit too,
// and keeps its own record in the scores.
#include "GameHarness.h"

namespace {

class ChartChoiceGame : public GameTest {};

TEST_F(ChartChoiceGame, EachChartIsPlayedAndScoredUnderItsOwnName) {
    auto chart = [](const std::string& description, const std::string& difficulty, int taps) {
        std::string notes;
        for (int i = 0; i < taps; ++i) notes += "1000\n0100\n0000\n0000\n,\n";
        return "#NOTES:dance-single:" + description + ":" + difficulty + ":" + std::to_string(taps) +
               ":0,0,0,0,0:\n" + notes + ";\n";
    };
    const std::string text = "#TITLE:Many;\n#OFFSET:-2;\n#BPMS:0=120;\n" + chart("Mine", "Edit", 3) +
                             chart("", "Easy", 4) + chart("Theirs", "Edit", 5) + chart("", "Beginner", 2);
    const ChartId played[] = {Beginner, Basic, ChartId(Edit, "Mine"), ChartId(Edit, "Theirs")};
    for (const ChartId& id : played) {
        SCOPED_TRACE(chartName(id));
        loadTestFolder(session, {{"steps.sm", text}}, 12000);
        session.chosenDifficulty = id;
        // The chart's own steps, twice its rating: nothing of another chart.
        ASSERT_EQ(chosenSteps(session.songToPlay, id).size(), 2u * session.songToPlay.chart(id).rating);
        expectPerfectPlay(id);
    }
    for (const ChartId& id : played) {
        const BestRecord* record = session.scores.find("Test/song", id);
        ASSERT_NE(record, nullptr) << chartName(id);
        EXPECT_EQ(record->score, 1000000);
        EXPECT_EQ(record->played, 1u);
    }
    EXPECT_EQ(session.scores.size(), 4u);
    EXPECT_NE(readFile(ScoresPath).find("Test/song\tedit:Theirs\t1000000\tAAA\tyes\t1\t1\n"), std::string::npos);
    EXPECT_EQ(session.scores.find("Test/song", Another), nullptr);
}

}  // namespace
