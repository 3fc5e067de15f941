// The real mixer's hook on a feed: published frames only, round a ring's
// end, and every buffer that takes frames stamped for the song clock.
#include "platform/PlatformDevices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FeedMix, ARingIsMixedRoundItsEndAndEachBufferStampsTheFeed) {
    std::vector<int16_t> ring(100);
    for (int n = 0; n < 100; ++n) ring[n] = static_cast<int16_t>(1000 + n);
    SampleFeed feed;
    feed.samples = ring.data();
    feed.capacity = 100;
    feed.played.store(190);     // frame n is at n % 100: 190 to 199, then 200 on at the start
    feed.published.store(215);
    std::vector<int16_t> out(40);
    mixFeedInto(feed, reinterpret_cast<Uint8*>(out.data()), 80);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(out[k], 1000 + (190 + k) % 100) << k;
    for (int k = 25; k < 40; ++k) EXPECT_EQ(out[k], 0) << k;  // not published yet: silence
    EXPECT_EQ(feed.played.load(), 215u);
    EXPECT_EQ(feed.bufferFrames.load(), 40u);
    uint32_t played = 0, at = 0;
    ASSERT_TRUE(feed.readStamp(played, at));
    EXPECT_EQ(played, 215u);
    // Held, it takes nothing and stamps nothing, but still learns the buffer's size.
    feed.held.store(true);
    feed.published.store(260);
    mixFeedInto(feed, reinterpret_cast<Uint8*>(out.data()), 64);
    EXPECT_EQ(feed.played.load(), 215u);
    EXPECT_EQ(feed.bufferFrames.load(), 32u);
    ASSERT_TRUE(feed.readStamp(played, at));
    EXPECT_EQ(played, 215u);
}

}  // namespace
