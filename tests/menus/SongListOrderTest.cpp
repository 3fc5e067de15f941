// The song select's order of a mix: each order of the list, without regard
// to case, and the titles as the player reads them.
#include "menus/SongListOrder.h"
#include "menus/StepMenuSong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listed {
    const char* folder;
    const char* title;
    const char* artist;
    double highestBpm;
    int rating;
    const char* titleTranslit = "";
};

std::vector<SongInfo> songsOf(const std::vector<Listed>& listed) {
    std::vector<SongInfo> songs(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        songs[i].folder = listed[i].folder;
        songs[i].title = listed[i].title;
        songs[i].artist = listed[i].artist;
        songs[i].highestBpm = listed[i].highestBpm;
        songs[i].titleTranslit = listed[i].titleTranslit;
    }
    return songs;
}

std::vector<std::string> folders(const std::vector<SongInfo>& songs, const std::vector<uint32_t>& order) {
    std::vector<std::string> out;
    for (uint32_t position : order) out.push_back(songs[position].folder);
    return out;
}

TEST(SongListOrder, EachOrderSortsWithoutRegardToCaseThenByTitleThenByFolder) {
    // In the folder's own (byte) order, which is none of the orders below.
    const std::vector<Listed> listed = {
        {"BITE6", "BITE6", "zeta", 180, 9},
        {"Bhop Ball", "Bhop Ball", "Alpha", 140, 3},
        {"XANADU", "XANADU", "alpha", 200, 3},
        {"\xC3\x89toile", "\xC3\x89toile", "Mu", 140, 12},  // É: Latin-1, drawn as it is
        {"gentle stress", "gentle stress", "Mu", 95, 1},
        {"night", "\xE5\xA4\x9C", "Kyo", 120, 5, "Yoru"},  // 夜: read as its transliteration
        {"second gentle", "Gentle Stress", "Mu", 95, 1},  // the same title, another folder
    };
    const std::vector<SongInfo> songs = songsOf(listed);
    const auto ratingOf = [&](size_t i) { return listed[i].rating; };
    const struct {
        SongOrder order;
        std::vector<std::string> folders;
    } cases[] = {
        {SongOrder::Title,
         {"Bhop Ball", "BITE6", "gentle stress", "second gentle", "XANADU", "night", "\xC3\x89toile"}},
        {SongOrder::Artist,
         {"Bhop Ball", "XANADU", "night", "gentle stress", "second gentle", "\xC3\x89toile", "BITE6"}},
        {SongOrder::Tempo,
         {"gentle stress", "second gentle", "night", "Bhop Ball", "\xC3\x89toile", "BITE6", "XANADU"}},
        {SongOrder::Rating,
         {"gentle stress", "second gentle", "Bhop Ball", "XANADU", "night", "BITE6", "\xC3\x89toile"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(songOrderName(c.order));
        EXPECT_EQ(folders(songs, songListOrder(songs, c.order, ratingOf)), c.folders);
    }
}

TEST(SongListOrder, TheTransliterationStandsInOnlyWhereTheFontCannotDrawTheOriginal) {
    struct Case {
        std::string title, translit, shown;
    };
    for (const Case& c : {Case{"\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C", "Yoru no Uta", "Yoru no Uta"},
                          Case{"\xE5\xA4\x9C", "", "\xE5\xA4\x9C"},  // none given: the original, as "?"
                          Case{"Caf\xC3\xA9", "Cafe", "Caf\xC3\xA9"},  // Latin-1: drawn
                          Case{"It\xE2\x80\x99s", "Its", "It\xE2\x80\x99s"},  // a close form: drawn
                          Case{"Bad \xff", "Good", "Good"}}) {
        SongInfo song;
        song.title = c.title;
        song.titleTranslit = c.translit;
        song.subtitle = c.title;
        song.subtitleTranslit = c.translit;
        song.artist = c.title;
        song.artistTranslit = c.translit;
        EXPECT_EQ(shownTitle(song), c.shown);
        EXPECT_EQ(shownSubtitle(song), c.shown);
        EXPECT_EQ(shownArtist(song), c.shown);
    }
    SongInfo song;
    song.title = "\xE5\xA4\x9C";
    song.titleTranslit = "Yoru";
    song.subtitle = "\xE6\x98\xA5";
    song.subtitleTranslit = "(Haru)";
    EXPECT_EQ(songRowText(song), "Yoru (Haru)");
}

TEST(SongListOrder, OrdersGoRoundAndReadAsTheSettingsFileWritesThem) {
    SongOrder order = SongOrder::Title;
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back(songOrderName(order));
        SongOrder parsed = SongOrder::Rating;
        EXPECT_TRUE(parseSongOrder(std::string(" ") + songOrderName(order) + "\r", parsed));
        EXPECT_EQ(parsed, order);
        order = nextSongOrder(order);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"title", "artist", "tempo", "rating", "title"}));
    SongOrder kept = SongOrder::Tempo;
    EXPECT_TRUE(parseSongOrder("ARTIST", kept));
    EXPECT_FALSE(parseSongOrder("bpm", kept));
    EXPECT_FALSE(parseSongOrder("", kept));
    EXPECT_EQ(kept, SongOrder::Artist);
}

}  // namespace
