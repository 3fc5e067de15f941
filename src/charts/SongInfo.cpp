/*
 * Holds a song's charts and decoded music: copying clones the charts but leaves the music behind,
 * and lookups match a chart by kind and description. Whether music is decoded is told by its
 * buffer pointer alone, so construction must leave that pointer null before anything tests or
 * frees it. addChart inserts by kind, while nearestChart scans the whole list and needs no order.
 */
#include "SongInfo.h"

#include "music/MusicDecoder.h"
#include "platform/PlatformDevices.h"

SongInfo::SongInfo() : music{0, nullptr, 0, MusicChunkVolume} {}

// Delegating first leaves the music buffer null, so the freeMusic call inside the assignment never
// tests an uninitialised pointer.
SongInfo::SongInfo(const SongInfo& other) : SongInfo() { *this = other; }

SongInfo& SongInfo::operator=(const SongInfo& other) {
    // Without this, a self-assignment would clear the very charts it is about to copy.
    if (this == &other) return *this;
    clearCharts();
    freeMusic(*this);
    charts.reserve(other.charts.size());
    for (const Chart& chart : other.charts) {
        charts.emplace_back(chart.id());
        charts.back().cloneFrom(chart);
    }
    bpm = other.bpm;
    title = other.title;
    subtitle = other.subtitle;
    musicTag = other.musicTag;
    bannerTag = other.bannerTag;
    offsetSeconds = other.offsetSeconds;
    artist = other.artist;
    titleTranslit = other.titleTranslit;
    subtitleTranslit = other.subtitleTranslit;
    artistTranslit = other.artistTranslit;
    musicPath = other.musicPath;
    folder = other.folder;
    sampleStart = other.sampleStart;
    sampleLength = other.sampleLength;
    gap = other.gap;
    lowestBpm = other.lowestBpm;
    highestBpm = other.highestBpm;
    return *this;
}

SongInfo::~SongInfo() {
    clearCharts();
    freeMusic(*this);
}

void SongInfo::clearCharts() {
    charts.clear();
    sampleStart = DefaultSampleStart;
    sampleLength = 0;
}

const Chart& SongInfo::chart(const ChartId& id) const {
    // One static object serves every failed lookup, so the returned reference outlives the call.
    static const Chart none;
    const Chart* found = findChart(id);
    return found ? *found : none;
}

Chart* SongInfo::findChart(const ChartId& id) {
    for (Chart& each : charts) {
        if (each.kind == id.kind && each.description == id.description) return &each;
    }
    return nullptr;
}

const Chart* SongInfo::findChart(const ChartId& id) const { return const_cast<SongInfo*>(this)->findChart(id); }

Chart& SongInfo::addChart(const ChartId& id) {
    if (Chart* found = findChart(id)) return *found;
    // After every chart of its kind or an easier one.
    auto place = charts.begin();
    while (place != charts.end() && place->kind <= id.kind) ++place;
    // Among kinds 0, 2, 2, 4 a new 2 goes in at index 3, so charts of equal kind keep the order
    // they were added in.
    return *charts.emplace(place, id);
}

int SongInfo::nearestChart(const ChartId& id) const {
    int best = -1, bestDistance = 0;
    for (size_t i = 0; i < charts.size(); ++i) {
        const Chart& each = charts[i];
        if (each.kind == id.kind && each.description == id.description) return static_cast<int>(i);
        // Twice the kinds apart, one more for the harder side; the first of a kind wins.
        const int apart = each.kind - id.kind;
        // When kind 2 is asked for, kinds 1, 3 and 4 score 2, 3 and 5: the easier neighbour wins,
        // and different kinds never tie.
        const int distance = apart < 0 ? -2 * apart : 2 * apart + 1;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void SongInfo::clearReadings() {
    tempoChanges.clear();
    freezes.clear();
    notes = ReaderNotes();
}

bool decodeMusic(SongInfo& song) { return decodeMusicFile(song.musicPath, song.music); }

void freeMusic(SongInfo& song) {
    // A channel still playing the samples would read them after they are gone.
    if (hasMusic(song)) devices().haltChunk(&song.music);
    freeMusicChunk(song.music);
}

bool hasMusic(const SongInfo& song) { return song.music.abuf != nullptr; }

double musicLengthMs(const SongInfo& song) {
    int rate = 0, channels = 0;
    if (!hasMusic(song) || !devices().querySpec(&rate, &channels) || rate <= 0 || channels <= 0) return -1;
    // Two bytes a sample: 176400 bytes at 44100 Hz in stereo last 1000 ms.
    return song.music.alen * 1000.0 / (2.0 * rate * channels);
}

size_t dropItemsAfterMusic(SongInfo& song, double length) {
    // The -1 that musicLengthMs gives for an unknown length must not become a cut-off time.
    if (length < 0) return 0;
    size_t dropped = 0;
    for (Chart& chart : song.charts) dropped += chart.dropAfter(length + LateItemLimitMs);
    return dropped;
}
