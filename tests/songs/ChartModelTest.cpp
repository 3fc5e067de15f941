/*
 * Checks how chart items and songs are copied, reset and deleted. Items are held by raw pointer
 * and copied through the virtual clone, so a song's copies, assignments and clearing are measured
 * by counting the live items.
 */
#include "songs/SongInfo.h"

#include <gtest/gtest.h>

namespace {

// Counts live items, so that ownership mistakes show up as a wrong count.
int liveItems = 0;
// Both constructors count, since clone goes through the copy constructor. Without the clone
// override, a copied chart would hold plain arrows that the count misses.
class CountedTap : public StepSongArrow {
public:
    CountedTap() { ++liveItems; }
    CountedTap(const CountedTap& other) : StepSongArrow(other) { ++liveItems; }
    ~CountedTap() override { --liveItems; }
    StepSongItem* clone() override { return new CountedTap(*this); }
};

TEST(ChartModel, CloneKeepsEveryFieldAndTheKind) {
    StepSongHold hold;
    hold.setDirection(DirectionUp);
    hold.setTime(1234.5);
    hold.setBeat(6.25);
    hold.setEndTime(2000);
    StepSongItem* copy = hold.clone();
    // Checked before the cast below, which relies on the copy really being a hold.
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
    // Called through the base type, so that only a virtual reset can reach the hold's end time.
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
        // The chart takes over these pointers; the test never deletes them.
        for (int i = 0; i < 3; ++i) song.chart(Maniac).items.push_back(new CountedTap);
        song.chart(Maniac).rating = 8;
        SongInfo copy(song);
        EXPECT_EQ(liveItems, 6);
        EXPECT_EQ(copy.chart(Maniac).rating, 8);
        EXPECT_EQ(copy.title, "t");
        EXPECT_EQ(copy.bpm, 150);
        EXPECT_EQ(copy.gap, 7);
        EXPECT_EQ(copy.sampleStart, 3);
        // Tempo changes and decoded music are left behind by a copy, although the source has a
        // tempo change.
        EXPECT_TRUE(copy.tempoChanges.empty());
        EXPECT_EQ(copy.music.abuf, nullptr);
        // The copy's three old items are deleted and three new ones cloned, so the count stays at
        // 6; adding would make it 9.
        copy = song;  // assignment replaces, never adds
        EXPECT_EQ(liveItems, 6);
        copy.clearCharts();
        EXPECT_EQ(liveItems, 3);
        EXPECT_EQ(copy.chart(Maniac).rating, 0);
        // Clearing puts the sample start at 15, not 0.
        EXPECT_EQ(copy.sampleStart, 15);
    }
    // Checked after the block, when both songs have been destroyed.
    EXPECT_EQ(liveItems, 0);
}

}  // namespace
