// Beginner and Edit charts beside BASIC to SMANIAC: offered on the song
// select in the field's order, named on its strip and the loading screen.
#include "MenuHarness.h"
#include "menus/StepLoading.h"

namespace {

// An SM song of one tap per rating point on each chart: Beginner, Easy and
// two Edits, given in the file in another order.
const std::string LongEdit = "A description far too long for the strip";
std::string manyCharts() {
    auto chart = [](const std::string& description, const std::string& difficulty, int taps) {
        std::string notes;
        for (int i = 0; i < taps; ++i) notes += "1000\n0000\n0000\n0000\n,\n";
        return "#NOTES:dance-single:" + description + ":" + difficulty + ":" + std::to_string(taps) +
               ":0,0,0,0,0:\n" + notes + ";\n";
    };
    return "#TITLE:Many;\n#OFFSET:0;\n#BPMS:0=120;\n" + chart("Mine", "Edit", 7) + chart("", "Easy", 3) +
           chart(LongEdit, "Edit", 9) + chart("", "Beginner", 1);
}

TEST_F(MenuTest, BeginnerAndEditsAreOfferedInTheFieldsOrderAndRemembered) {
    writeFile("songs/C/a/steps.sm", manyCharts());
    ASSERT_TRUE(makeTone("songs/C/a/music.ogg", 22050, 1, 2));
    writeFile("songs/C/b/steps.sm", "#TITLE:Only;\n#BPMS:0=120;\n#NOTES:dance-single::Beginner:2::\n1000\n;\n");
    ASSERT_TRUE(makeTone("songs/C/b/music.ogg", 22050, 1, 2));
    session.chosenDifficulty = Basic;
    auto* songs = new StepMenuSong(session, "C");
    frames(songs, 400);
    // What the strip, the feet and the description row show.
    struct Shown {
        int strip;       // the strip's frame: 0 for an Edit, 5 for BEGINNER
        std::string name;  // an Edit's description as written over the strip
        int litFoot, unlitFoot, rating;
    };
    auto expectShown = [&](const Shown& want) {
        EXPECT_EQ(songs->difficultyItem->frameIndex, want.strip);
        EXPECT_EQ(textAt(songs, 222), want.name);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(songs->feet[i]->frameIndex, i < want.rating ? want.litFoot : want.unlitFoot) << i;
        }
    };
    const Shown beginner{5, "", 10, 11, 1}, basic{1, "", 2, 3, 3}, mine{0, "Mine", 12, 13, 7},
        longEdit{0, "A descriptio...", 12, 13, 9};
    expectShown(basic);
    auto press = [&](int key) {
        tap(machine, machine.now, key);
        frames(songs, 200);
    };
    press(SDLK_LEFT);
    expectShown(beginner);
    press(SDLK_LEFT);  // the first chart: it stays
    expectShown(beginner);
    for (const Shown& next : {basic, mine, longEdit, longEdit}) {
        press(SDLK_RIGHT);
        expectShown(next);
    }
    EXPECT_TRUE(songs->difficulty == ChartId(Edit, LongEdit));
    // A song without that Edit shows its nearest chart; the choice is kept for the next song.
    press(SDLK_DOWN);
    expectShown(Shown{5, "", 10, 11, 2});
    press(SDLK_UP);
    expectShown(longEdit);
    press(SDLK_LEFT);
    expectShown(mine);
    // Entered at the chart shown, named on the loading screen.
    press(SDLK_RETURN);
    EXPECT_TRUE(session.chosenDifficulty == ChartId(Edit, "Mine"));
    auto* loading = dynamic_cast<StepLoading*>(CurrentScene);
    ASSERT_NE(loading, nullptr);
    frames(loading, 16);
    EXPECT_EQ(textAt(loading, 194), "Mine 7");
    songs->end();
}

}  // namespace
