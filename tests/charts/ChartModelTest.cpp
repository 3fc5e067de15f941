/*
 * Pins down how songs, charts and their step items are owned, copied, ordered and trimmed. Items
 * are heap objects held by raw pointer, so one test counts live objects while a song is copied,
 * assigned, cleared and destroyed. The music tests put silent samples in a song's chunk and check
 * them against simulated audio channels or the song's length. The others build small charts by
 * hand and compare names, chart choices, step counts and moved data with worked values.
 */
#include "charts/SongInfo.h"
#include "simulation/SimulatedDevices.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Counts live items, so that ownership mistakes show up as a wrong count.
int liveItems = 0;
class CountedTap : public StepSongArrow {
public:
    CountedTap() { ++liveItems; }
    // Copies must raise the count too, because the destructor lowers it for them as well;
    // otherwise the total would end below zero.
    CountedTap(const CountedTap& other) : StepSongArrow(other) { ++liveItems; }
    ~CountedTap() override { --liveItems; }
    // Copying a song clones its items, so this has to return a CountedTap: a copy made as a plain
    // StepSongArrow would go uncounted.
    StepSongItem* clone() override { return new CountedTap(*this); }
};

TEST(ChartModel, CloneKeepsEveryFieldAndTheKind) {
    StepSongHold hold;
    hold.setDirection(DirectionUp);
    hold.setTime(1234.5);
    hold.setBeat(6.25);
    hold.setEndTime(2000);
    // The caller owns the clone and deletes it. The kind checked next is what makes the later cast
    // to StepSongHold valid.
    StepSongItem* copy = hold.clone();
    EXPECT_EQ(copy->kind, ItemHold);
    EXPECT_EQ(copy->getDirection(), DirectionUp);
    EXPECT_EQ(copy->getTime(), 1234.5);
    EXPECT_EQ(copy->getBeat(), 6.25);
    EXPECT_EQ(static_cast<StepSongHold*>(copy)->getEndTime(), 2000);
    delete copy;
    StepSongArrow tap;
    StepSongItem* tapCopy = tap.clone();
    EXPECT_EQ(tapCopy->kind, ItemTap);
    delete tapCopy;
}

TEST(ChartModel, ResetClearsTimingButKeepsDirectionAndKind) {
    StepSongHold hold;
    hold.setDirection(DirectionRight);
    hold.setTime(5);
    hold.setBeat(1);
    hold.setEndTime(9);
    // Called through the base type, reset must still reach the end time, which belongs to the
    // hold.
    StepSongItem& item = hold;
    item.reset();
    EXPECT_EQ(hold.getTime(), 0);
    EXPECT_EQ(hold.getBeat(), 0);
    EXPECT_EQ(hold.getEndTime(), 0);
    EXPECT_EQ(hold.getDirection(), DirectionRight);
    EXPECT_EQ(hold.kind, ItemHold);
}

TEST(ChartModel, SongCopiesCloneItemsAndEveryItemIsDeletedOnce) {
    {
        SongInfo song;
        song.title = "t";
        song.bpm = 150;
        song.gap = 7;
        song.sampleStart = 3;
        song.tempoChanges.push_back({4, 200});
        // On the second and third turns addChart hands back the Maniac chart already there, so the
        // three taps share one chart, and the rating of 8 lands on it too.
        for (int i = 0; i < 3; ++i) song.addChart(Maniac).items.push_back(new CountedTap);
        song.addChart(Maniac).rating = 8;
        song.addChart(ChartId(Edit, "Mine")).rating = 11;
        SongInfo copy(song);
        // Three taps in song and three clones in copy.
        EXPECT_EQ(liveItems, 6);
        EXPECT_EQ(copy.chart(Maniac).rating, 8);
        EXPECT_EQ(copy.chart(ChartId(Edit, "Mine")).rating, 11);
        EXPECT_EQ(copy.title, "t");
        EXPECT_EQ(copy.bpm, 150);
        EXPECT_EQ(copy.gap, 7);
        EXPECT_EQ(copy.sampleStart, 3);
        // The source holds the tempo change {4, 200}, yet a copy starts without it.
        EXPECT_TRUE(copy.tempoChanges.empty());
        EXPECT_EQ(copy.music.abuf, nullptr);
        // The copy already owns three clones. Keeping them would bring the count to 9, so 6 shows
        // that they were deleted.
        copy = song;  // assignment replaces, never adds
        EXPECT_EQ(liveItems, 6);
        // Deletes the copy's three taps and leaves the three in song. It also puts sampleStart
        // back from 3 to 15, so a value set before this call is lost.
        copy.clearCharts();
        EXPECT_EQ(liveItems, 3);
        EXPECT_EQ(copy.chart(Maniac).rating, 0);
        EXPECT_EQ(copy.sampleStart, 15);
    }
    // The inner block has destroyed both songs by now: a count above 0 would mean a leak, one
    // below 0 a second delete.
    EXPECT_EQ(liveItems, 0);
}

TEST(ChartModel, ChartsStandInTheFieldsOrderAndAChoiceFindsTheNearest) {
    SongInfo song;
    // Added in any order, each goes after the charts of its kind and easier ones.
    song.addChart(ChartId(Edit, "Second")).rating = 12;
    song.addChart(Maniac).rating = 9;
    song.addChart(ChartId(Edit, "First")).rating = 11;
    song.addChart(Beginner).rating = 1;
    song.addChart(Basic).rating = 3;
    EXPECT_EQ(&song.addChart(Maniac), &song.charts[2]);  // taken, not added again
    std::vector<std::string> names;
    for (const Chart& chart : song.charts) names.push_back(chartName(chart.id()));
    // Edits keep the order they were added in, whatever their rating: Second, rated 12, stays
    // ahead of First, rated 11.
    EXPECT_EQ(names, (std::vector<std::string>{"BEGINNER", "BASIC", "MANIAC", "Second", "First"}));
    EXPECT_EQ(song.chart(Another).rating, 0);  // none: an empty chart
    EXPECT_EQ(song.findChart(Another), nullptr);

    // The numbers index the order above. An edit is matched by its description, and one that is
    // not found falls back to the first edit, at 3. A missing Another gives Basic at 1 rather than
    // Maniac at 2, and a missing SManiac gives Maniac.
    const struct {
        ChartId chosen;
        int shown;
    } cases[] = {
        {ChartId(Edit, "First"), 4},  {ChartId(Edit, "Gone"), 3}, {ChartId(Edit, ""), 3}, {Another, 1},
        {SManiac, 2},                 {Beginner, 0},              {Maniac, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(song.nearestChart(c.chosen), c.shown) << chartName(c.chosen);
    // With no charts there is no index to give, so callers must check for -1 before using the
    // result on charts.
    EXPECT_EQ(SongInfo().nearestChart(Basic), -1);
}

TEST(ChartModel, AnEditsDescriptionIsCleanedAndBounded) {
    EXPECT_EQ(editDescription("  My\tEdit\n "), "My Edit");
    // Bytes that are not valid UTF-8 are replaced one for one by a question mark, while the valid
    // two-byte letter below passes unchanged.
    EXPECT_EQ(editDescription("\xff\xfeok"), "??ok");
    EXPECT_EQ(editDescription("caf\xc3\xa9"), "caf\xc3\xa9");
    // One byte over the limit: MaxEditDescriptionBytes - 1 letters and a two-byte character. A cut
    // exactly at the limit would leave half of that character.
    const std::string longName = std::string(MaxEditDescriptionBytes - 1, 'a') + "\xc3\xa9";
    EXPECT_EQ(editDescription(longName), std::string(MaxEditDescriptionBytes - 1, 'a'));  // cut before the 2-byte é
    EXPECT_EQ(chartName(ChartId(Edit, "")), "EDIT");
    EXPECT_EQ(chartName(Beginner), "BEGINNER");
}

}  // namespace

namespace {

// Samples of the given milliseconds in the simulated mixer's format, owned by the chunk.
void fakeMusic(SongInfo& song, const SimulatedDevices& machine, uint32_t ms) {
    // Two bytes a sample, multiplied out before the division so that parts of a second are not
    // rounded away. At 44100 Hz in stereo, 1000 ms would be 176400 bytes.
    const size_t bytes = static_cast<size_t>(machine.outputFrequency) * machine.outputChannels * 2 * ms / 1000;
    song.music.abuf = static_cast<Uint8*>(std::calloc(bytes, 1));
    song.music.alen = static_cast<Uint32>(bytes);
}

TEST(ChartModel, FreeingTheMusicHaltsOnlyTheChannelsPlayingIt) {
    SimulatedDevices machine;
    SongInfo song, other;
    fakeMusic(song, machine, 1000);
    fakeMusic(other, machine, 1000);
    machine.playChunk(&song.music);
    machine.playChunk(&other.music);
    // The same chunk on a second channel: freeMusic has to halt both, not just the first it finds,
    // or a channel would go on reading freed samples.
    machine.playChunk(&song.music);
    freeMusic(song);
    ASSERT_EQ(machine.channels.size(), 1u);
    EXPECT_EQ(machine.channels[0].chunk, &other.music);
    EXPECT_FALSE(hasMusic(song));
}

TEST(ChartModel, ItemsLongAfterTheMusicAreDroppedWithTheMusicsLength) {
    SimulatedDevices machine;
    SongInfo song;
    auto tapAt = [&](Chart& chart, double ms) {
        auto* tap = new StepSongArrow;
        tap->setTime(ms);
        chart.items.push_back(tap);
    };
    Chart& chart = song.addChart(Maniac);
    // Unknown length: nothing is dropped.
    tapAt(chart, 100000);
    // No music is loaded yet, so the tap at 100 s survives this call and is there to be dropped by
    // the next one.
    EXPECT_EQ(dropItemsAfterMusic(song, musicLengthMs(song)), 0u);
    fakeMusic(song, machine, 60000);
    EXPECT_NEAR(musicLengthMs(song), 60000, 1);
    // The limit is the music's length plus 10 s, here 70000 ms, so 69999 stays and 70001 goes. NaN
    // compares false with any limit, so a plain "later than" test would keep it.
    for (double ms : {1000.0, 60000.0, 69999.0, 70001.0, std::nan("")}) tapAt(chart, ms);
    chart.mines.push_back({DirectionLeft, 69000, 0});
    chart.mines.push_back({DirectionLeft, 71000, 0});
    // 100 s, 70.001 s, the step at no time and the late mine.
    EXPECT_EQ(dropItemsAfterMusic(song, musicLengthMs(song)), 4u);
    std::vector<double> kept;
    for (StepSongItem* item : chart.items) kept.push_back(item->getTime());
    EXPECT_EQ(kept, (std::vector<double>{1000, 60000, 69999}));
    ASSERT_EQ(chart.mines.size(), 1u);
    EXPECT_EQ(chart.mines[0].time, 69000);
}

TEST(ChartModel, StepsCountWhatThePlayerStepsOn) {
    Chart chart;
    auto add = [&](StepSongItem* item, int direction, double ms) {
        item->setDirection(direction);
        item->setTime(ms);
        chart.items.push_back(item);
    };
    // A hold written as its head's tap and the hold: one step.
    add(new StepSongArrow, DirectionLeft, 0);
    add(new StepSongHold, DirectionLeft, 0);
    // A jump of a tap and a hold's head on another panel: one step each.
    add(new StepSongArrow, DirectionDown, 500);
    add(new StepSongHold, DirectionUp, 500);
    add(new StepSongArrow, DirectionRight, 1000);
    // Nothing the game plays: no panel, no time.
    add(new StepSongArrow, 0, 1500);
    add(new StepSongArrow, DirectionRight, std::nan(""));
    // Seven items make four steps: one at 0 ms, two at 500 ms and one at 1000 ms.
    EXPECT_EQ(chart.stepCount(), 4u);
}

}  // namespace

TEST(ChartModel, AMovedChartKeepsItsScroll) {
    // A song's charts may move as more are added after they were timed.
    Chart timed;
    timed.scroll = std::make_shared<const ScrollTimeline>();
    // Noted before the moves, because a moved-from chart can no longer be relied on to hold it.
    // Equal pointers show that the same timeline travelled along and was not rebuilt.
    const ScrollTimeline* scroll = timed.scroll.get();
    Chart moved(std::move(timed));
    EXPECT_EQ(moved.scroll.get(), scroll);
    Chart assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.scroll.get(), scroll);
}
