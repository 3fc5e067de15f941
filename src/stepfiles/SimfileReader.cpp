#include "SimfileReader.h"

#include "BeatTimeline.h"
#include "BoundedFile.h"
#include "NoteDataReader.h"
#include "SimfileTiming.h"
#include "Utf8Text.h"
#include "steptext/SimfileTags.h"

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
    std::string description;  // as written
    std::string chartName;    // an SSC chart's "#CHARTNAME", as written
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
    chart.description = std::string(fields[1]);
    chart.difficulty = lowered(fields[2]);
    chart.meter = std::string(trimmed(fields[3]));
    if (keepNotes) chart.notes = std::string(fields[5]);
    return chart;
}

// The kind a chart is offered as, or -1 when it is not offered.
int difficultyOf(const std::string& name) {
    if (name == "beginner") return Beginner;
    if (name == "easy") return Basic;
    if (name == "medium") return Another;
    if (name == "hard") return Maniac;
    if (name == "challenge") return SManiac;
    if (name == "edit") return Edit;
    return -1;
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
    } else if (tag.name == "BANNER") {
        song.bannerTag = cutHeaderValue(tag.value, song.notes);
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
    } else if (tag.name == "DESCRIPTION") {
        chart.description = std::move(tag.value);
    } else if (tag.name == "CHARTNAME") {
        chart.chartName = std::move(tag.value);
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
    song.clearReadings();
    song.gap = 0;

    ChartTiming songTiming;
    // The charts that may be played: one of each fixed kind and at most
    // MaxEditCharts Edits of distinct descriptions. The rest are counted and
    // let go at once, so no number of charts can fill memory.
    FileChart fixed[Edit];
    bool have[Edit] = {};
    std::vector<std::pair<std::string, FileChart>> edits;  // by description, in file order
    auto finish = [&](FileChart& chart) {
        if (chart.stepsType != "dance-single") {
            ++song.notes.otherStepsTypeCharts;
            return;
        }
        const int kind = difficultyOf(chart.difficulty);
        if (kind < 0) {
            ++song.notes.unplayedDifficultyCharts;
        } else if (kind != Edit) {
            if (have[kind]) {
                ++song.notes.duplicateDifficultyCharts;
            } else {
                have[kind] = true;
                fixed[kind] = std::move(chart);
            }
        } else {
            // An SSC file names its Edit by its description, or else by its chart name.
            std::string name = editDescription(chart.description);
            if (name.empty()) name = editDescription(chart.chartName);
            const bool taken = std::any_of(edits.begin(), edits.end(), [&](const auto& e) { return e.first == name; });
            if (taken) {
                ++song.notes.duplicateDifficultyCharts;
            } else if (edits.size() >= MaxEditCharts) {
                ++song.notes.droppedEdits;
            } else {
                edits.emplace_back(std::move(name), std::move(chart));
            }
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

    std::vector<std::pair<ChartId, FileChart*>> offered;  // in the field's order
    for (int kind = Beginner; kind < Edit; ++kind) {
        if (have[kind]) offered.emplace_back(ChartId(kind), &fixed[kind]);
    }
    for (auto& [name, chart] : edits) offered.emplace_back(ChartId(Edit, name), &chart);
    song.charts.reserve(offered.size());
    // The song's scroll, made for the first chart that plays by it and shared by the others.
    std::shared_ptr<const ScrollTimeline> songScroll;
    for (auto& [id, kept] : offered) {
        FileChart& file = *kept;
        song.charts.emplace_back(id);
        Chart& chart = song.charts.back();
        chart.rating = ratingOf(file.meter);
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
