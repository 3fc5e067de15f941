#include "SongListOrder.h"

#include "text/FontText.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The font's characters of text with every capital letter small, Latin-1's
// accented ones too, so that "BITE6" and "Bhop Ball" sort as a reader expects.
std::string foldedKey(const std::string& utf8) {
    // Plain ASCII, as most titles are, is the font's text as it stands.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    std::string key = ascii ? utf8 : fontText(utf8);
    for (char& c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
            c = static_cast<char>(byte + 0x20);
        }
    }
    return key;
}

struct SortKey {
    // The tempo in thousandths of a BPM, or the rating; 0 for the orders by
    // text. Whole: the console compares doubles in software.
    int64_t number = 0;
    std::string first, title, subtitle;
    const std::string* folder = nullptr;  // not owned: the song's
};

}  // namespace

const std::string& readableText(const std::string& original, const std::string& translit) {
    return translit.empty() || fontDraws(original) ? original : translit;
}

const std::string& shownTitle(const SongInfo& song) { return readableText(song.title, song.titleTranslit); }

const std::string& shownSubtitle(const SongInfo& song) {
    return readableText(song.subtitle, song.subtitleTranslit);
}

const std::string& shownArtist(const SongInfo& song) { return readableText(song.artist, song.artistTranslit); }

std::vector<uint32_t> songListOrder(const std::vector<SongInfo>& songs, SongOrder order,
                                    const std::function<int(size_t)>& ratingOf) {
    // Each key is made once, not at every comparison: a mix may hold thousands.
    std::vector<SortKey> keys(songs.size());
    for (size_t i = 0; i < songs.size(); ++i) {
        const SongInfo& song = songs[i];
        SortKey& key = keys[i];
        key.title = foldedKey(shownTitle(song));
        key.subtitle = foldedKey(shownSubtitle(song));
        key.folder = &song.folder;
        if (order == SongOrder::Artist) key.first = foldedKey(shownArtist(song));
        // A tempo no reader gave (NaN would break the sort's order) counts as 0.
        if (order == SongOrder::Tempo && std::isfinite(song.highestBpm)) {
            key.number = std::llround(std::clamp(song.highestBpm, -1e12, 1e12) * 1000);
        }
        if (order == SongOrder::Rating) key.number = ratingOf(i);
    }
    std::vector<uint32_t> positions(songs.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<uint32_t>(i);
    std::sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
        const SortKey& x = keys[a];
        const SortKey& y = keys[b];
        return std::tie(x.number, x.first, x.title, x.subtitle, *x.folder) <
               std::tie(y.number, y.first, y.title, y.subtitle, *y.folder);
    });
    return positions;
}
