// The song select's order of a mix: each order of the list, without regard
// to case, and the titles as the player reads them.
#include "MenuHarness.h"
#include "menuparts/SongListOrder.h"
#include "menus/StepMenuSong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how the songs of a mix are sorted and which of a song's texts are shown, first on songs
// held in memory and then through the song select itself. A table of rows becomes SongInfo
// records, the sort returns positions into them, and the positions are turned back into folder
// names to compare. The last test writes small song folders and a settings file, presses keys, and
// reads the rows and the saved settings back. Its steps build on each other: each expected row
// depends on the order and highlight left by the presses before it.
struct Listed {
    const char* folder;
    const char* title;
    const char* artist;
    double highestBpm;
    int rating;
    const char* titleTranslit = "";
};

// Keeps the table's order, so position i means the same song in both lists. The rating is not
// copied, as the sort asks for it through a callback.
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

// Folders identify the songs because two titles in the table differ only in case. Each position
// must be below songs.size(), since the indexing is unchecked.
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
    // The sort passes a position in songs, which is also the row in listed.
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
    // The last case is not valid UTF-8, so its transliteration is shown.
    for (const Case& c : {Case{"\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C", "Yoru no Uta", "Yoru no Uta"},
                          Case{"\xE5\xA4\x9C", "", "\xE5\xA4\x9C"},  // none given: the original, as "?"
                          Case{"Caf\xC3\xA9", "Cafe", "Caf\xC3\xA9"},  // Latin-1: drawn
                          Case{"It\xE2\x80\x99s", "Its", "It\xE2\x80\x99s"},  // a close form: drawn
                          Case{"Bad \xff", "Good", "Good"}}) {
        SongInfo song;
        song.title = c.title;
        song.titleTranslit = c.translit;
        // The same pair goes into title, subtitle and artist, which must all follow one rule.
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
    // Title and subtitle are each replaced on their own, then joined by a space.
    EXPECT_EQ(songRowText(song), "Yoru (Haru)");
}

TEST(SongListOrder, OrdersGoRoundAndReadAsTheSettingsFileWritesThem) {
    SongOrder order = SongOrder::Title;
    std::vector<std::string> names;
    // Five steps over four orders, so the last name shows the return from rating to title.
    for (int i = 0; i < 5; ++i) {
        names.push_back(songOrderName(order));
        SongOrder parsed = SongOrder::Rating;
        // The space before and the carriage return after must not stop the name from being read.
        EXPECT_TRUE(parseSongOrder(std::string(" ") + songOrderName(order) + "\r", parsed));
        EXPECT_EQ(parsed, order);
        order = nextSongOrder(order);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"title", "artist", "tempo", "rating", "title"}));
    // A name in capitals is accepted and replaces Tempo; the two failed parses must then leave
    // Artist as it was.
    SongOrder kept = SongOrder::Tempo;
    EXPECT_TRUE(parseSongOrder("ARTIST", kept));
    EXPECT_FALSE(parseSongOrder("bpm", kept));
    EXPECT_FALSE(parseSongOrder("", kept));
    EXPECT_EQ(kept, SongOrder::Artist);
}

}  // namespace

namespace {

// Writes a song with one constant tempo and a single Easy chart, so bpm and rating alone decide
// its place in those orders. The music file is empty.
void writeSmSong(const std::string& folder, const std::string& tags, int bpm, int rating) {
    writeFile(folder + "/song.sm", tags + "#BPMS:0=" + std::to_string(bpm) + ";\n#NOTES:dance-single::Easy:" +
                                       std::to_string(rating) + "::\n1000\n0000\n;\n");
    writeFile(folder + "/music.ogg", "");
}

TEST_F(MenuTest, TheSongSelectListsInTheChosenOrderAndShowsTransliterations) {
    writeSmSong("songs/M/1", "#TITLE:zeta;\n#ARTIST:Bee;\n", 200, 2);
    writeSmSong("songs/M/2", "#TITLE:Alpha;\n#ARTIST:cee;\n", 100, 9);
    writeSmSong("songs/M/3",
                "#TITLE:\xE5\xA4\x9C;\n#TITLETRANSLIT:Yoru;\n#ARTIST:\xE5\xB1\xB1;\n#ARTISTTRANSLIT:Aya;\n", 150, 5);
    // No order is stored yet, so the list starts by title.
    writeFile("res/settings", "offset=0\n");
    auto* songs = new StepMenuSong(session, "M");
    frames(songs, 400);
    const auto rows = [&] { return textAt(songs, 70) + "|" + textAt(songs, 80) + "|" + textAt(songs, 90); };
    EXPECT_EQ(rows(), "zeta|Alpha|Yoru");  // the ring around the first, Alpha
    // Moves from Alpha to Yoru, which stays in the middle row through the order changes below.
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(textAt(songs, 177), "Aya");  // the artist as the player reads it
    // O rounds the order; the highlighted song stays highlighted.
    const struct {
        const char* row;
        const char* rows;
    } orders[] = {{"By artist", "Alpha|Yoru|zeta"},  // Aya, Bee, cee
                  {"By tempo", "Alpha|Yoru|zeta"},   // 100, 150, 200
                  {"By rating", "zeta|Yoru|Alpha"},  // 2, 5, 9
                  {"By title", "Alpha|Yoru|zeta"}};
    // The first press leads from title to artist and the fourth comes back to title. By artist the
    // list is Yoru, zeta, Alpha, so the ring around Yoru shows Alpha above and zeta below.
    for (const auto& order : orders) {
        tap(machine, machine.now, SDLK_o);
        frames(songs, 200);
        EXPECT_EQ(textAt(songs, 24), std::string("x1  Life normal  ") + order.row);
        EXPECT_EQ(rows(), order.rows);
    }
    tap(machine, machine.now, SDLK_o);
    frames(songs, 200);
    // The offset line survives, and the new order is in the file before the screen is left.
    EXPECT_EQ(readFile("res/settings"), "offset=0\nspeed=x1\nlife=normal\nreverse=off\norder=artist\n");
    tap(machine, machine.now, SDLK_UP);
    frames(songs, 200);
    // Yoru is first by artist, so Up wraps round to the last song, Alpha.
    EXPECT_EQ(textAt(songs, 80), "Alpha");
    // Come back to, the list is in the stored order, the saved place in it highlighted.
    songs->quit();
    songs->end();
    CurrentScene->end();
    // Position 1 is zeta by artist but would be Yoru by title, so the row below also proves that
    // the stored order was applied.
    session.savedSongIndex = 1;
    auto* again = new StepMenuSong(session, "M");
    frames(again, 400);
    EXPECT_EQ(textAt(again, 80), "zeta");
    EXPECT_EQ(textAt(again, 24), "x1  Life normal  By artist");
}

}  // namespace
