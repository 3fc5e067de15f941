#include "SimfileReader.h"

#include "BeatTimeline.h"
#include "BoundedFile.h"
#include "NoteDataReader.h"
#include "SimfileTags.h"
#include "SimfileTiming.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

std::string lowered(std::string_view text) {
    std::string out(trimmed(text));
    for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

// One chart as the file gives it, before it is picked for a difficulty.
struct FileChart {
    std::string stepsType;   // lower-cased
    std::string difficulty;  // lower-cased
    std::string meter;
    std::string notes;
    // The chart's own timing tags as written, in file order; each replaces the song's of its name.
    std::vector<std::pair<TimingTag, std::string>> ownTiming;
};

// An SM "#NOTES:" value: type, description, difficulty, meter, radar values, notes.
FileChart smChart(std::string& value, bool keepNotes) {
    std::string_view fields[6];
    std::string_view rest = value;
    for (int i = 0; i < 5; ++i) {
        const size_t colon = rest.find(':');
        fields[i] = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    fields[5] = rest;
    FileChart chart;
    chart.stepsType = lowered(fields[0]);
    chart.difficulty = lowered(fields[2]);
    chart.meter = std::string(trimmed(fields[3]));
    if (keepNotes) chart.notes = std::string(fields[5]);
    return chart;
}

// The difficulty a chart is played at, or 0 when it is not played.
// fileHasEasy decides Beginner.
int difficultyOf(const std::string& name, bool fileHasEasy) {
    if (name == "easy") return Basic;
    if (name == "medium") return Another;
    if (name == "hard") return Maniac;
    if (name == "challenge") return SManiac;
    if (name == "beginner" && !fileHasEasy) return Basic;
    return 0;
}

uint8_t ratingOf(const std::string& meter) {
    const double value = strtod(meter.c_str(), nullptr);
    if (!(value > 0)) return 0;  // NaN too
    return static_cast<uint8_t>(std::min(value, 255.0));
}

void readSongTag(SongInfo& song, ChartTiming& timing, SimfileTag& tag) {
    const TimingTag timingTag = timingTagOf(tag.name);
    double number;
    if (timingTag != TimingTag::None) {
        readTimingTag(timing, timingTag, tag.value, song.notes);
    } else if (tag.name == "TITLE") {
        song.title = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "SUBTITLE") {
        song.subtitle = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "ARTIST") {
        song.artist = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "TITLETRANSLIT") {
        song.titleTranslit = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "SUBTITLETRANSLIT") {
        song.subtitleTranslit = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "ARTISTTRANSLIT") {
        song.artistTranslit = validUtf8(cutHeaderValue(tag.value, song.notes));
    } else if (tag.name == "MUSIC") {
        song.musicTag = cutHeaderValue(tag.value, song.notes);
    } else if (tag.name == "SAMPLESTART") {
        if (readNumber(tag.value, number)) song.sampleStart = number;
    } else if (tag.name == "SAMPLELENGTH") {
        if (readNumber(tag.value, number)) song.sampleLength = number;
    }
}

// An SSC chart's own tag, after its "#NOTEDATA:".
void readChartTag(FileChart& chart, SimfileTag& tag, bool keepNotes, ReaderNotes& notes) {
    const TimingTag timingTag = timingTagOf(tag.name);
    if (timingTag != TimingTag::None) {
        // Read here for the notes of every chart; kept as text, and only a
        // played chart's is read again, so that many charts each replacing a
        // long song list cost no more than their own text.
        ChartTiming counted;
        readTimingTag(counted, timingTag, tag.value, notes);
        chart.ownTiming.emplace_back(timingTag, std::move(tag.value));
    } else if (tag.name == "STEPSTYPE") {
        chart.stepsType = lowered(tag.value);
    } else if (tag.name == "DIFFICULTY") {
        chart.difficulty = lowered(tag.value);
    } else if (tag.name == "METER") {
        chart.meter = tag.value;
    } else if (tag.name == "NOTES" && keepNotes) {
        chart.notes = std::move(tag.value);
    }
}

std::shared_ptr<const ScrollTimeline> scrollOf(const BeatTimeline& timeline, const ChartTiming& timing) {
    return std::make_shared<const ScrollTimeline>(timeline.scrollStretches(), timing.scrolls, timing.speeds);
}

}  // namespace

bool readSimfile(SongInfo& song, const std::string& path, bool headerOnly, FileRefusal* refusal) {
    std::string text;
    const FileRefusal why = readBoundedFile(path, StepFileByteCap, text);
    if (refusal) *refusal = why;
    if (why != FileRefusal::None) return false;
    const bool ssc = path.size() >= 4 && lowered(path.substr(path.size() - 4)) == ".ssc";
    readSimfileText(song, text, ssc, headerOnly);
    return true;
}

void readSimfileText(SongInfo& song, std::string_view text, bool ssc, bool headerOnly) {
    song.resetReader();
    song.gap = 0;

    ChartTiming songTiming;
    // The charts that may be played, at most one per slot: the four
    // difficulties, then the first Beginner chart. The rest are counted and
    // let go at once, so no number of charts can fill memory.
    FileChart kept[DifficultyCount + 1];
    bool have[DifficultyCount + 1] = {};
    int laterBeginners = 0;
    auto finish = [&](FileChart& chart) {
        if (chart.stepsType != "dance-single") {
            ++song.notes.otherStepsTypeCharts;
            return;
        }
        const int slot = chart.difficulty == "beginner" ? DifficultyCount : difficultyOf(chart.difficulty, true) - 1;
        if (slot < 0) {
            ++song.notes.unplayedDifficultyCharts;
        } else if (have[slot]) {
            ++(slot == DifficultyCount ? laterBeginners : song.notes.duplicateDifficultyCharts);
        } else {
            have[slot] = true;
            kept[slot] = std::move(chart);
        }
    };
    FileChart open;
    bool inChart = false;
    SimfileTags tags(text);
    SimfileTag tag;
    while (tags.next(tag)) {
        if (ssc && tag.name == "NOTEDATA") {
            if (inChart) finish(open);
            open = FileChart();
            inChart = true;
        } else if (ssc && inChart) {
            readChartTag(open, tag, !headerOnly, song.notes);
        } else if (!ssc && tag.name == "NOTES") {
            FileChart chart = smChart(tag.value, !headerOnly);
            finish(chart);
        } else {
            readSongTag(song, songTiming, tag);
        }
    }
    if (inChart) finish(open);
    open = FileChart();

    const BeatTimeline songTimeline(songTiming);
    song.offsetSeconds = songTiming.offsetSeconds;
    song.bpm = songTimeline.startTempo();
    song.lowestBpm = song.highestBpm = song.bpm;
    // A negative tempo is time running back, not a pace the steps come at.
    for (const BeatValue& tempo : songTiming.tempos) {
        if (tempo.value <= 0) continue;
        song.lowestBpm = std::min(song.lowestBpm, tempo.value);
        song.highestBpm = std::max(song.highestBpm, tempo.value);
    }

    // Beginner is played as Basic only when the file has no Easy chart.
    if (have[DifficultyCount]) {
        if (have[Basic - 1]) {
            song.notes.unplayedDifficultyCharts += 1 + laterBeginners;
        } else {
            song.notes.duplicateDifficultyCharts += laterBeginners;
            kept[Basic - 1] = std::move(kept[DifficultyCount]);
            have[Basic - 1] = true;
        }
    }
    // The song's scroll, made for the first chart that plays by it and shared by the others.
    std::shared_ptr<const ScrollTimeline> songScroll;
    for (int difficulty = Basic; difficulty <= SManiac; ++difficulty) {
        if (!have[difficulty - 1]) continue;
        FileChart& file = kept[difficulty - 1];
        Chart& chart = song.chart(difficulty);
        chart.rating = ratingOf(file.meter);
        chart.offered = true;
        if (headerOnly) continue;
        std::unique_ptr<BeatTimeline> own;
        ChartTiming ownTiming;
        if (!file.ownTiming.empty()) {
            ownTiming = songTiming;
            ReaderNotes counted;  // already counted as the tags were read
            for (const auto& [name, value] : file.ownTiming) readTimingTag(ownTiming, name, value, counted);
            own = std::make_unique<BeatTimeline>(ownTiming);
        }
        const BeatTimeline& timeline = own ? *own : songTimeline;
        // Without a usable tempo the steps cannot be timed: they are skipped.
        if (!timeline.hasTempo()) continue;
        NoteDataReader(timeline, chart, song.notes).read(file.notes);
        file.notes = std::string();
        if (own) {
            chart.scroll = scrollOf(*own, ownTiming);
        } else {
            if (!songScroll) songScroll = scrollOf(songTimeline, songTiming);
            chart.scroll = songScroll;
        }
    }
}
