// The game scene frame by frame: set-up values, spawning, scrolling and
// the picture of one frame.
#include "GameHarness.h"
#include "game/StepComment.h"
#include "platform/Platform.h"

namespace {

class GameSceneTest : public GameTest {
protected:
    ~GameSceneTest() override {
        if (game) game->end();
    }
    // One frame as the loop runs it, 16 ms after the previous one.
    void frame() {
        machine.now += 16;
        capturedOutput([&] {
            game->update();
            game->render();
        });
    }
    // The first object of a layer: the life bar's fill and cover have one each.
    StepItem* firstAt(int32_t layer) {
        for (auto& entry : game->objects) {
            if (entry.second == layer) return entry.first->asItem();
        }
        return nullptr;
    }
    // A hold the chart's reader could not make (beyond a step file's
    // times, or longer than ten minutes), put into the chart as it would,
    // its beats those its chart's timeline reaches at its times.
    void addHold(double from, double to, int direction) {
        auto* hold = new StepSongHold;
        hold->setDirection(direction);
        hold->setTime(from);
        hold->setEndTime(to);
        if (const ScrollTimeline* scroll = session.songToPlay.charts.front().scroll.get()) {
            ScrollTimeline::Cursor cursor;
            hold->setBeat(scroll->at(from, cursor).beat);
            hold->setEndBeat(scroll->at(to, cursor).beat);
        }
        std::list<StepSongItem*>& items = session.songToPlay.charts.front().items;  // the song's one chart, its BASIC
        auto at = std::find_if(items.begin(), items.end(), [&](StepSongItem* item) { return item->getTime() > from; });
        items.insert(at, hold);
    }
    template <typename T>
    std::vector<T*> objectsOf(uint16_t kind) {
        std::vector<T*> found;
        for (auto& entry : game->objects) {
            auto* item = dynamic_cast<StepItem*>(entry.first);
            if (item && item->kind == kind) found.push_back(static_cast<T*>(item));
        }
        return found;
    }
};

TEST_F(GameSceneTest, SetUpAt150Bpm) {
    loadTestSong(session, "#BPM:150;\n#GAP:0;\n#SINGLE:BASIC:1:2;\n", 10000);
    start();
    // Half the bar's life: its cover stands 120 of 240 pixels up.
    StepItem* cover = firstAt(gameplay::CoverLayer);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->y, -120);
    auto pads = objectsOf<StepItem>(KindPad);
    ASSERT_EQ(pads.size(), 4u);
    for (StepItem* pad : pads) {
        EXPECT_EQ(pad->frameDelay, 200);  // two ticks of a quarter beat, 100 ms
        EXPECT_EQ(pad->x, 24);            // right of the life bar
        EXPECT_EQ(pad->y, 64 * pad->inputId - 72);
    }
    StepComment* comment = nullptr;
    for (auto& entry : game->objects) {
        if (auto* each = dynamic_cast<StepComment*>(entry.first)) comment = each;
    }
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->y, 120 - 50);
    EXPECT_EQ(comment->x, 250);
    EXPECT_EQ(machine.feedsPlayed, 1);
}

TEST_F(GameSceneTest, SpawnsFiveBeatsAheadWithTheRhythmOffset) {
    // 150 BPM: horizon 2000 ms. Origin 200 - 128 = 72; steps every 200 ms, 16ths at 100.
    loadTestSong(session, "#BPM:150;\n#GAP:200;\n#SINGLE:BASIC:1:" + std::string(9, '2') + "(22)" + std::string(10, '2') + ";\n", 60000);
    start();
    auto arrows = objectsOf<StepArrow>(KindArrow);
    ASSERT_EQ(arrows.size(), 11u);  // eighths 72 to 1672, sixteenths 1872 and 1972 (< 2000)
    frame();
    // Beats 4.5 (eighth) and 4.75 (sixteenth) get offsets 8 and 12.
    std::vector<int> offsets;
    for (StepArrow* arrow : objectsOf<StepArrow>(KindArrow)) offsets.push_back(arrow->frameOffset);
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), 8), offsets.end());
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), 12), offsets.end());
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), 0), offsets.end());
}

TEST_F(GameSceneTest, ArrowsScrollToThePadsAndLeaveLeftOfMinus64) {
    // 150 BPM: 0.16 px/ms; an arrow 550 ms late is at -88 + 24 = -64, 557 ms late at -65.
    loadTestSong(session, "#BPM:150;\n#GAP:628;\n#SINGLE:BASIC:1:4;\n", 10000);  // tap at 500 ms
    start();
    StepArrow* arrow = objectsOf<StepArrow>(KindArrow).at(0);
    frame();  // song time 16
    EXPECT_EQ(arrow->x, static_cast<int>((500 - 16) * 0.16) + 24);
    EXPECT_EQ(arrow->y, 184);
    machine.now = game->songStartTicks() + 1050 - 16;
    frame();
    ASSERT_EQ(objectsOf<StepArrow>(KindArrow).size(), 1u);
    EXPECT_EQ(arrow->x, -64);
    machine.now = game->songStartTicks() + 1057 - 16;
    frame();
    EXPECT_TRUE(objectsOf<StepArrow>(KindArrow).empty());
}

TEST_F(GameSceneTest, OverdueTicksAllAdvanceInOneFrame) {
    loadTestSong(session, "#BPM:150;\n#SINGLE:BASIC:1:2;\n", 10000);
    const uint32_t started = machine.now;
    start();
    StepItem* fill = firstAt(gameplay::FillLayer);
    ASSERT_NE(fill, nullptr);
    const int before = fill->y;
    // The first tick is due a quarter beat (100 ms) after the start: four due.
    machine.now = started + 100 + 350 - 16;
    frame();
    EXPECT_EQ(fill->y, before - 40);  // ten pixels a tick
}

TEST_F(GameSceneTest, MissingBarBitmapKeepsTheLifeOfAScreenHighBar) {
    loadTestSong(session, "#BPM:150;\n#SINGLE:BASIC:1:2;\n", 10000);
    std::remove("res/bar.bmp");
    capturedOutput([&] { start(); });
    StepItem* cover = firstAt(gameplay::CoverLayer);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->y, -ScreenHeight / 2);
    frame();
    EXPECT_TRUE(game->running);
}

TEST_F(GameSceneTest, APressIsDatedWhenItsInputIsTakenAndHeldOnceAcrossFrames) {
    // A hold of the down panel from song time 0 to 800, its head pressed at 5.
    loadTestSong(session, "#BPM:150;\n#GAP:128;\n#SINGLE:BASIC:1:2!20002;\n", 10000);
    start();
    machine.buttonAt(machine.now + 5, true, gameButton(DirectionDown));
    machine.now += 5;
    machine.pumpEvents();  // a turn of the wait takes it, before the frame
    frame();
    const std::vector<JudgementEntry>& judged = game->judgements().entries();
    ASSERT_FALSE(judged.empty());
    EXPECT_EQ(judged[0].kind, Marvelous);
    EXPECT_EQ(judged[0].stepMs, 0);
    EXPECT_EQ(judged[0].pressMs, 5);  // when its input was taken, not the frame's time
    while (game->elapsed() < 400) frame();
    EXPECT_EQ(game->judgements().summary().marvelous, 1u);  // judged once
    EXPECT_EQ(game->judgements().summary().holdsLetGo, 0u);
    // Still held, frames later: the hold is kept.
    for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
        EXPECT_EQ(piece->frameIndex, piece->baseFrame + HoldHeld);
    }
}

TEST_F(GameSceneTest, HoldPiecesTileTheHoldWithATrimmedFiller) {
    // 120 BPM (b = 500 ms), hold from 622 to 2122: three beats.
    loadTestSong(session, "#BPM:120;\n#GAP:750;\n#SINGLE:BASIC:1:8!8000008;\n", 10000);
    start();
    auto pieces = objectsOf<StepHold>(KindHoldPiece);
    ASSERT_EQ(pieces.size(), 4u);  // body, end, filler, head
    StepHold* head = nullptr;
    for (StepHold* piece : pieces) {
        if (!piece->head) head = piece;
    }
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->startTime, 622);
    ASSERT_EQ(head->pieces.size(), 3u);
    StepHold* body = head->pieces[0];
    StepHold* end = head->pieces[1];
    StepHold* filler = head->pieces[2];
    EXPECT_EQ(body->startTime, 1122);
    EXPECT_EQ(body->endTime, 2122);
    EXPECT_EQ(end->startTime, 2122);
    EXPECT_EQ(filler->startTime, 872);
    EXPECT_EQ(filler->endTime, 1122);
    EXPECT_EQ(filler->frames[0].width, 32);  // half a beat at 64 px per beat
    EXPECT_EQ(filler->frames[head->baseFrame].x, 128 * 2 + 128 - 32);
    EXPECT_EQ(head->baseFrame, 8);
    EXPECT_EQ(head->y, 56);
}

TEST_F(GameSceneTest, HoldsOfTwoToTwoAndAHalfBeatsAreAFillerAndAnEndWithoutABody) {
    // 120 BPM, head at 622 ms; releases 2, 2.25 and 2.5 beats later. A body
    // piece is two beats long and starts only more than half a beat after
    // the head: up to 2.5 beats the filler alone bridges the hold, at 2.5
    // exactly as wide as a body cell.
    const struct {
        const char* chart;
        int end;          // ms
        int fillerWidth;  // px at 64 per beat, at most the 128 of a body cell
    } cases[] = {
        {"8!80008", 1622, 96},
        {"8!8(00000008)", 1747, 112},
        {"8!800008", 1872, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        loadTestSong(session, std::string("#BPM:120;\n#GAP:750;\n#SINGLE:BASIC:1:") + c.chart + ";\n", 10000);
        start();
        StepHold* head = nullptr;
        for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
            if (!piece->head) head = piece;
        }
        ASSERT_NE(head, nullptr);
        ASSERT_EQ(head->pieces.size(), 2u);  // end, filler
        EXPECT_EQ(head->startTime, 622);
        StepHold* end = head->pieces[0];
        StepHold* filler = head->pieces[1];
        EXPECT_EQ(end->startTime, c.end);
        EXPECT_EQ(filler->startTime, 872);
        EXPECT_EQ(filler->endTime, c.end);
        EXPECT_EQ(filler->frames[0].width, c.fillerWidth);
        game->end();
        game = nullptr;
    }
}

TEST_F(GameSceneTest, AnUnpressedStepIsMissedOnceMoreThan200MsLate) {
    // The step at 622 ms song time.
    loadTestSong(session, "#BPM:120;\n#GAP:750;\n#SINGLE:BASIC:1:8;\n", 10000);
    start();
    const auto at = [&](int songMs) {
        machine.now = game->songStartTicks() + static_cast<uint32_t>(songMs);
        capturedOutput([&] { game->update(); });
        return game->judgements().summary().missed;
    };
    EXPECT_EQ(at(600), 0u);
    EXPECT_EQ(at(622 + 180), 0u);  // past its hit window: no press can take it, but not yet missed
    EXPECT_EQ(at(622 + 200), 0u);
    EXPECT_EQ(at(622 + 201), 1u);
    EXPECT_EQ(at(622 + 400), 1u);  // once
}

TEST_F(GameSceneTest, HoldClosedBeforeItStartsOrNeverIsPlayedWithLengthZero) {
    loadTestSong(session, "#BPM:120;\n#GAP:250;\n#SINGLE:BASIC:1:4!4;\n", 10000);
    start();
    auto pieces = objectsOf<StepHold>(KindHoldPiece);
    ASSERT_EQ(pieces.size(), 2u);  // end and head, both at the hold's own time
    for (StepHold* piece : pieces) {
        EXPECT_EQ(piece->startTime, pieces[0]->startTime);
        EXPECT_EQ(piece->endTime, piece->startTime);
    }
    frame();
    EXPECT_TRUE(game->judgements().entries().empty());  // no HoldOK at song time 0
}

TEST_F(GameSceneTest, LongHoldsAreCutNearTheirHeadToTenMinutesOrTheRoomLeft) {
    constexpr double HoldAt = 5000;
    struct Case {
        double bpm, length;
        size_t room;    // entries left in the object list; 0: as the scene has it
        size_t pieces;  // head included
        bool cut;
    };
    const Case cases[] = {
        {120, 600000, 0, 602, false},  // exactly ten minutes: whole
        {120, 3.6e6, 0, 602, true},    // an hour: 599 bodies, filler, end, head
        {400, 3.6e6, 0, 2002, true},
        {120, 1e12, 0, 602, true},
        {120, 20000, 5, 5, true},  // two bodies, filler, end, head
        {120, 20000, 2, 2, true},  // end and head
        {120, 20000, 1, 1, true},  // the head alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bpm " + std::to_string(c.bpm) + ", length " + std::to_string(c.length) +
                     ", room " + std::to_string(c.room));
        // The hold comes into view some frames after the start, once the
        // list has been filled up to the room left.
        loadTestSong(session, "#BPM:" + std::to_string(c.bpm) + ";\n#SINGLE:BASIC:1:0;\n", 10000);
        addHold(HoldAt, HoldAt + c.length, DirectionDown);
        start();
        ASSERT_TRUE(objectsOf<StepHold>(KindHoldPiece).empty());
        // Fillers above every layer of the game, appended as addObject would.
        while (c.room && game->objectCount() < UINT16_MAX - c.room) game->objects.push_back({new SceneObject, 1000});
        std::string said;
        while (objectsOf<StepHold>(KindHoldPiece).empty() && game->elapsed() < HoldAt) {
            machine.now += 16;
            said += capturedOutput([&] { game->update(); });
        }
        std::vector<StepHold*> heads;
        size_t pieces = 0;
        for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
            ++pieces;
            if (!piece->head) heads.push_back(piece);
            EXPECT_LE(piece->endTime, HoldAt + std::min(c.length, 600000.0));
        }
        EXPECT_EQ(pieces, c.pieces);
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->startTime, HoldAt);
        EXPECT_EQ(heads[0]->pieces.size(), c.pieces - 1);
        for (StepHold* piece : heads[0]->pieces) EXPECT_EQ(piece->head, heads[0]);
        EXPECT_EQ(said.find("hold cut to " + std::to_string(c.pieces) + " pieces\n") != std::string::npos, c.cut)
            << said;
        game->end();
        game = nullptr;
    }
}

TEST_F(GameSceneTest, HoldsThatNearlyFillTheListKeepTheirHeadAndPlayToTheEnd) {
    const std::string longRun = "#BPM:120;\n#GAP:128;\n#SINGLE:BASIC:1:2!2" + std::string(262098, '0') + "2;\n";
    for (const std::string& dwi :
         {std::string("#BPM:120;\n#CHANGEBPM:4=0.002747068420;\n#SINGLE:BASIC:1:4!400000004;\n"), longRun}) {
        loadTestSong(session, dwi, 3000);
        start();
        std::vector<StepHold*> heads;
        for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
            if (!piece->head) heads.push_back(piece);
        }
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->pieces.size() + 1, objectsOf<StepHold>(KindHoldPiece).size());
        EXPECT_TRUE(play().results);
    }
}

TEST_F(GameSceneTest, FinishedHoldPiecesLeaveAtTheLeftEdgeAndNeverComeBack) {
    // 400 BPM: a four-beat hold at 1000 ms; before, its pieces scrolled in
    // again once their 16-bit drawing offset wrapped, 154 s later.
    loadTestSong(session, "#BPM:400;\n#GAP:1000;\n#SINGLE:BASIC:1:8!800000008;\n", 160000);
    start();
    StepHold* head = nullptr;
    while (!head && game->elapsed() < 1000) {
        frame();
        for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
            if (!piece->head) head = piece;
        }
    }
    ASSERT_NE(head, nullptr);
    const double holdStart = head->startTime;
    EXPECT_EQ(objectsOf<StepHold>(KindHoldPiece).size(), 4u);  // body, end, filler, head
    while (game->elapsed() < holdStart + 450) frame();
    // The filler has gone; the head has passed the edge too, but waits for
    // the rest of its hold.
    EXPECT_LT(head->x + head->width, 0);
    EXPECT_EQ(objectsOf<StepHold>(KindHoldPiece).size(), 3u);  // head, body, end
    while (game->elapsed() < holdStart + 1100) frame();
    EXPECT_TRUE(objectsOf<StepHold>(KindHoldPiece).empty());
    machine.now = game->songStartTicks() + 154000;
    frame();
    for (int x = 0; x < 320; x += 8) EXPECT_NE(screenPixel(x, 60), screenColour(0, 128, 128)) << x;
}

TEST_F(GameSceneTest, PiecesFarFromThePadsStayWellOutsideTheScreen) {
    // Above 937.5 BPM a piece's pixel offset exceeds its millisecond offset.
    // A hold far before the chart's start, and one cut to ten minutes whose
    // far pieces lie minutes ahead.
    loadTestSong(session, "#BPM:1000;\n#SINGLE:BASIC:1:2;\n", 10000);
    addHold(-3e9, -3e9, DirectionUp);
    addHold(100, 1e12, DirectionUp);
    start();
    frame();
    size_t far = 0;
    for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
        if (piece->startTime > 0 && piece->startTime < 60000) continue;  // within a minute: on its way in
        ++far;
        if (piece->startTime > 0) {
            EXPECT_GT(piece->x, 2 * ScreenWidth);
            EXPECT_LE(piece->x, 8192);
        } else {
            EXPECT_LT(piece->x, -2 * ScreenWidth);
            EXPECT_GE(piece->x, -8192);
        }
    }
    EXPECT_GT(far, 1000u);
}

TEST_F(GameSceneTest, HoldReleasedHalfwayBreaksEveryPiece) {
    loadTestSong(session, "#BPM:120;\n#GAP:750;\n#SINGLE:BASIC:1:2!200000000002;\n", 10000);
    start();
    machine.buttonAt(game->songStartTicks() + 622, true, gameButton(DirectionDown));
    machine.buttonAt(game->songStartTicks() + 2000, false, gameButton(DirectionDown));
    while (game->elapsed() < 1500) frame();
    for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
        EXPECT_EQ(piece->frameIndex, piece->baseFrame + HoldHeld);
    }
    while (game->elapsed() < 2100) frame();
    for (StepHold* piece : objectsOf<StepHold>(KindHoldPiece)) {
        EXPECT_EQ(piece->frameIndex, piece->baseFrame + HoldBroken);
        EXPECT_EQ(piece->finished, 1);
    }
}

TEST_F(GameSceneTest, TempoAbove15000KeepsTheTickLoopFinite) {
    loadTestSong(session, "#BPM:20000;\n#SINGLE:BASIC:1:2222;\n", 1000);
    start();
    for (StepItem* pad : objectsOf<StepItem>(KindPad)) EXPECT_EQ(pad->frameDelay, 2);  // ticks of 1 ms
    frame();
    frame();
    SUCCEED();
}

TEST_F(GameSceneTest, FastArrowLeavingWhileACandidateIsNeverJudgedAfterRemoval) {
    // At 700 BPM an arrow passes x = -64 about 120 ms after its time.
    loadTestSong(session, "#BPM:700;\n#GAP:1000;\n#SINGLE:BASIC:1:4;\n", 3000);
    start();
    machine.buttonAt(game->songStartTicks() + 1000 + 150, true, gameButton(DirectionLeft));
    while (game->elapsed() < 1400) frame();
    // Missed, never judged by the press.
    for (const JudgementEntry& entry : game->judgements().entries()) {
        EXPECT_EQ(entry.kind, Missed);
        EXPECT_FALSE(entry.pressed());
    }
}

TEST_F(GameSceneTest, OneFrameByItsPixels) {
    // Tap at 1000 ms; at song time 504 it is (1000 - 504) x 0.16 + 24 = 103 px right.
    loadTestSong(session, "#BPM:150;\n#GAP:1128;\n#SINGLE:BASIC:1:6;\n", 10000);
    start();
    machine.now = game->songStartTicks() + 504 - 16;
    frame();
    const uint32_t padColour = screenColour(200, 200, 200);
    for (int laneY : {-8, 56, 120, 184}) {
        const int y = std::max(0, laneY) + 10;
        EXPECT_EQ(screenPixel(24 + 5, y), padColour) << "pad at lane " << laneY;
    }
    EXPECT_EQ(screenPixel(103 + 30, 20), screenColour(255, 128, 0));  // the right arrow, lane -8
    EXPECT_NE(screenPixel(103 - 2, 20), screenColour(255, 128, 0));
    // The life fill shows over the bottom 120 pixels (the test bar is all key colour).
    EXPECT_EQ(screenPixel(5, 239), screenColour(255, 255, 0));
    EXPECT_EQ(screenPixel(5, 120), screenColour(255, 255, 0));
    EXPECT_EQ(screenPixel(5, 119), 0u);
    EXPECT_EQ(screenPixel(5, 10), 0u);
}

}  // namespace
