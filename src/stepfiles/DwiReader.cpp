#include "DwiReader.h"

#include "BeatTimeline.h"
#include "BoundedFile.h"
#include "SimfileTiming.h"
#include "Utf8Text.h"
#include "charts/PlainDecimal.h"
#include "stepcursor/DwiCursor.h"
#include "steptext/LineReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

// Panels of each note character, in the order they are added.
struct NotePanels {
    char character;
    int panels[2];
};

const NotePanels Notes[] = {
    {'0', {0, 0}},
    {'1', {DirectionDown, DirectionLeft}},
    {'2', {DirectionDown, 0}},
    {'3', {DirectionDown, DirectionRight}},
    {'4', {DirectionLeft, 0}},
    {'6', {DirectionRight, 0}},
    {'7', {DirectionLeft, DirectionUp}},
    {'8', {DirectionUp, 0}},
    {'9', {DirectionUp, DirectionRight}},
    {'A', {DirectionUp, DirectionDown}},
    {'B', {DirectionLeft, DirectionRight}},
};

const char* const DifficultyNames[] = {"BASIC:", "ANOTHER:", "MANIAC:", "SMANIAC:"};

bool startsWith(std::string_view text, const char* prefix) {
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// The text of a TITLE or ARTIST value: its last ";" becomes a space.
std::string headerText(std::string_view value, ReaderNotes& notes) {
    std::string text(cutHeaderValue(value, notes));
    const size_t semicolon = text.rfind(';');
    if (semicolon != std::string::npos) text[semicolon] = ' ';
    return text;
}

// The integer at the front of text, read as strtoll reads it (64 bits on
// every machine, held at its ends); used is set to the characters it took,
// none when no digit follows the blanks and the sign. By hand: the C
// library's strtoll goes through a whole stream scanner on the handheld.
long long leadingInteger(std::string_view text, size_t& used) {
    size_t length = 0;
    while (length < text.size() && isspace(static_cast<unsigned char>(text[length]))) ++length;
    const bool negative = length < text.size() && text[length] == '-';
    if (length < text.size() && (text[length] == '+' || text[length] == '-')) ++length;
    const size_t digits = length;
    constexpr unsigned long long Beyond = 1ULL << 63;  // the magnitude of the lowest value
    unsigned long long magnitude = 0;
    while (length < text.size() && isdigit(static_cast<unsigned char>(text[length]))) {
        const unsigned digit = static_cast<unsigned>(text[length] - '0');
        // Past Beyond the value is held: the sum can never wrap.
        magnitude = magnitude > (Beyond + 1) / 10 ? Beyond + 1 : std::min(magnitude * 10 + digit, Beyond + 1);
        ++length;
    }
    used = length == digits ? 0 : length;
    if (negative) return magnitude >= Beyond ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    return magnitude >= Beyond ? std::numeric_limits<long long>::max() : static_cast<long long>(magnitude);
}

// The decimal at the front of text, as strtod reads it.
double leadingDecimal(std::string_view text) {
    const size_t plain = text.find_first_not_of("+-0123456789.");
    const bool ends = plain == std::string_view::npos || !isalnum(static_cast<unsigned char>(text[plain]));
    double value;
    // Plain digits ended by ";" or the like; strtod for exponents, "inf" and the rest.
    if (ends && readPlainDecimal(text.substr(0, plain), value)) return value;
    return strtod(std::string(text).c_str(), nullptr);
}

// The gap's leading integer; a value that as a whole number is not finite
// or lies beyond 32 bits ("1e308", "nan", "99999999999") is read as 0 and
// noted, where its digits alone would give a gap its author never meant.
int32_t gapMilliseconds(std::string_view text, ReaderNotes& notes) {
    const std::string copy(text.substr(0, std::min<size_t>(text.size(), 64)));
    const double whole = strtod(copy.c_str(), nullptr);
    const double low = std::numeric_limits<int32_t>::min();
    const double high = std::numeric_limits<int32_t>::max();
    size_t used;
    const long long value = leadingInteger(text, used);
    if (!std::isfinite(whole) || whole < low || whole > high || value < low || value > high) {
        notes.unreadableGap = true;
        return 0;
    }
    return static_cast<int32_t>(value);
}

// A number of the tempo-change list (digits and points), as strtod reads it.
double listNumber(const std::string& text) {
    double value;
    return readPlainDecimal(text, value) ? value : strtod(text.c_str(), nullptr);
}

// "beat=bpm" entries separated by "," and ended by ";"; the beat counts
// sixteenth notes. Only digits and the decimal point make up a number.
void readTempoChanges(SongInfo& song, std::string_view value) {
    std::string first, second;
    bool inSecond = false;
    for (char c : value) {
        if ((c >= '0' && c <= '9') || c == '.') {
            (inSecond ? second : first) += c;
        } else if (c == '=') {
            inSecond = true;
        } else if (c == ',' || c == ';') {
            const double bpm = listNumber(second);
            if (inSecond && isValidTempo(bpm) && song.tempoChanges.size() >= MaxTimingEntries) {
                ++song.notes.overCapEntries;
            } else if (inSecond && isValidTempo(bpm)) {
                song.tempoChanges.push_back({listNumber(first) * 0.25, bpm});
            } else if (inSecond || !first.empty()) {
                ++song.notes.droppedTempoChanges;
            }
            first.clear();
            second.clear();
            inSecond = false;
        }
    }
}

// The rest of a "#FREEZE:" entry holds no more than blanks.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// The whole of text as a finite number (spaces around it allowed).
bool readFreezeNumber(const std::string& text, double& value) {
    if (readPlainDecimal(text, value)) return true;
    const char* start = text.c_str();
    char* end = nullptr;
    value = strtod(start, &end);
    if (end == start || !std::isfinite(value)) return false;
    return isBlank(end);
}

bool readFreezeEntry(const std::string& entry, Freeze& freeze) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) return false;
    double sixteenths = 0, length = 0;
    if (!readFreezeNumber(entry.substr(0, equals), sixteenths) || !readFreezeNumber(entry.substr(equals + 1), length)) {
        return false;
    }
    // A negative length moves the later steps earlier: time runs back.
    freeze = {sixteenths * 0.25, length};
    return true;
}

// Where a hold was released, for the steps a negative freeze passes over.
struct Release {
    StepSongHold* hold;  // not owned: an item of a chart
    double beat;
};

// The reader's place in a file's charts, kept from line to line.
struct ChartReading {
    explicit ChartReading(const SongInfo& song) : cursor(song.tempoChanges, song.freezes) {}

    DwiCursor cursor;
    bool afterNote = false;         // the last note-text character was a note
    std::vector<Release> releases;  // every hold's release, in reading order
};

// Parses note text; stops when ";" ends the chart.
void readNotes(ChartReading& reading, std::string_view notes, ReaderNotes& noted) {
    DwiCursor& cursor = reading.cursor;
    for (size_t i = 0; i < notes.size() && cursor.takesSteps(); ++i) {
        const char c = notes[i];
        const bool afterNote = reading.afterNote;
        reading.afterNote = false;
        switch (c) {
        case '!':
            if (!afterNote) ++noted.strayHoldMarks;
            cursor.stepBack();
            continue;
        case '(': cursor.setSubdivision(16, 0.25); continue;
        case '[': cursor.setSubdivision(24, 1.0 / 6); continue;
        case '{': cursor.setSubdivision(64, 0.0625); continue;
        case '`': cursor.setSubdivision(192, 1.0 / 48); continue;
        case ')':
        case ']':
        case '}':
        case '\'': cursor.setSubdivision(8, 0.5); continue;
        case ';': cursor.takeStepsInto(nullptr); continue;
        default: break;
        }
        for (const NotePanels& note : Notes) {
            if (note.character != c) continue;
            for (int panel : note.panels) {
                if (!panel) continue;
                if (StepSongHold* open = cursor.openHoldOn(panel)) reading.releases.push_back({open, cursor.beat()});
                if (!cursor.addStep(panel)) ++noted.droppedSteps;
            }
            cursor.advance();
            reading.afterNote = true;
            break;
        }
    }
}

// "#SINGLE:" value: picks the chart, stores its rating, moves the cursor to
// the chart origin (not for a header-only read, which parses no notes).
// Returns where the value's note text starts, or npos.
size_t startChart(SongInfo& song, ChartReading& reading, std::string_view value, bool headerOnly) {
    reading.cursor.closeHolds();
    reading.afterNote = false;
    size_t notes = std::string_view::npos;
    for (int d = 0; d < DifficultyCount; ++d) {
        if (!startsWith(value, DifficultyNames[d])) continue;
        const size_t rating = strlen(DifficultyNames[d]);
        size_t used;
        // A repeated difficulty goes on in the chart it first named. The
        // charts after it may move, but none of them is being read.
        Chart& chart = song.addChart(ChartId(Basic + d));
        chart.rating = static_cast<uint8_t>(leadingInteger(value.substr(rating), used));
        notes = rating + used;
        if (notes < value.size()) ++notes;
        if (headerOnly) return notes;
        // Without a usable tempo the steps cannot be timed: they are skipped.
        reading.cursor.takeStepsInto(isValidTempo(song.bpm) ? &chart.items : nullptr);
        break;
    }
    if (!headerOnly && isValidTempo(song.bpm)) reading.cursor.moveToChartOrigin();
    return notes;
}

// Applies one header line (its "#" dropped); returns where note text
// starts in it, or npos. A header-only read leaves the freezes out: only
// the steps' times need them.
size_t readHeader(SongInfo& song, ChartReading& reading, std::string_view line, bool headerOnly) {
    auto key = [&](const auto& name) {
        const size_t length = sizeof(name) - 1;
        if (line.compare(0, length, name) != 0) return false;
        line.remove_prefix(length);
        return true;
    };
    // Told apart by the first letter first: most lines are other keys.
    switch (line.empty() ? '\0' : line[0]) {
    case 'T':
        if (key("TITLE:")) song.title = utf8OrLatin1(headerText(line, song.notes));
        break;
    case 'A':
        if (key("ARTIST:")) song.artist = utf8OrLatin1(headerText(line, song.notes));
        break;
    case 'G':
        if (key("GAP:")) {
            // The song and the cursor's origin both take the value as read.
            const int32_t gap = gapMilliseconds(line, song.notes);
            song.gap = gap;
            reading.cursor.setGap(gap);
        }
        break;
    case 'B':
        if (key("BPM:")) {
            const double bpm = leadingDecimal(line);
            song.bpm = bpm;
            reading.cursor.setBaseTempo(bpm);
        }
        break;
    case 'C':
        if (key("CHANGEBPM:")) readTempoChanges(song, line);
        break;
    case 'F':
        if (!headerOnly && key("FREEZE:")) song.notes.droppedFreezes += readFreezes(song.freezes, std::string(line));
        break;
    case 'S':
        if (key("SAMPLESTART:")) {
            song.sampleStart = leadingDecimal(line);
        } else if (key("SAMPLELENGTH:")) {
            song.sampleLength = leadingDecimal(line);
        } else if (key("SINGLE:")) {
            const size_t notes = startChart(song, reading, line, headerOnly);
            return notes == std::string_view::npos ? notes : notes + strlen("SINGLE:");
        }
        break;
    default: break;
    }
    return std::string_view::npos;
}

// The song's tempos and freezes as an SM chart's tempos and stops.
ChartTiming timingOf(const SongInfo& song) {
    ChartTiming timing;
    timing.offsetSeconds = -song.gap / 1000.0;
    // The base tempo lies below every change: changes at or before the origin hold from it.
    timing.tempos.push_back({std::numeric_limits<double>::lowest(), song.bpm});
    for (const TempoChange& change : song.tempoChanges) timing.tempos.push_back({change.beat, change.bpm});
    for (const Freeze& freeze : song.freezes) timing.stops.push_back({freeze.beat, freeze.length / 1000});
    return timing;
}

// Time runs back at a negative freeze: the steps that would come before a
// time already passed are not played, and a hold released there ends at the
// latest time passed. Timed along the song's tempos and freezes as an SM
// chart's are along its stops; the items keep the times the cursor gave.
void dropPassedSteps(SongInfo& song, const std::vector<Release>& releases, const BeatTimeline& timeline) {
    if (std::none_of(song.freezes.begin(), song.freezes.end(), [](const Freeze& f) { return f.length < 0; })) return;
    BeatTimeline::Cursor released;
    for (const Release& release : releases) {
        const double latest = timeline.stepAt(release.beat, released).latest;
        if (release.hold->getEndTime() < latest) release.hold->setEndTime(latest);
    }
    for (Chart& chart : song.charts) {
        BeatTimeline::Cursor cursor;
        std::set<std::pair<double, int32_t>> passed;  // time, panel: a hold and its head's tap are one step
        for (auto it = chart.items.begin(); it != chart.items.end();) {
            StepSongItem* item = *it;
            const BeatTimeline::Step step = timeline.stepAt(item->getBeat(), cursor);
            if (!(std::isfinite(item->getTime()) && item->getTime() < step.latest - SameTimeMilliseconds)) {
                ++it;
                continue;
            }
            if (step.reversal && passed.emplace(item->getTime(), item->getDirection()).second) {
                ++song.notes.passedSteps[{step.reversal->beat, false}];
            }
            delete item;
            it = chart.items.erase(it);
        }
    }
}

}  // namespace

bool readDwi(SongInfo& song, const std::string& path, bool headerOnly, FileRefusal* refusal) {
    FileRefusal why;
    const int file = openBoundedFile(path, StepFileByteCap, why);
    if (refusal) *refusal = why;
    if (file < 0) return false;
    song.clearReadings();
    // A file that gives no gap or tempo has none: nothing of the song read before is kept.
    song.gap = 0;
    song.bpm = 0;
    LineReader lines(file, StepFileByteCap);
    ChartReading reading(song);
    int first;
    while ((first = lines.peek()) != EOF) {
        const bool header = first == '#';
        // Note text nobody will parse is passed over without being gathered.
        if (!header && (headerOnly || !reading.cursor.takesSteps())) {
            lines.skipToLineStartingWith('#');
            continue;
        }
        std::string_view line;
        lines.next(line);
        if (!header) {
            readNotes(reading, line, song.notes);
            continue;
        }
        const size_t notes = readHeader(song, reading, line.substr(1), headerOnly);
        if (notes != std::string_view::npos && !headerOnly && reading.cursor.takesSteps()) {
            readNotes(reading, line.substr(1 + notes), song.notes);
        }
    }
    close(file);
    if (!headerOnly && isValidTempo(song.bpm)) {
        const BeatTimeline timeline(timingOf(song));
        dropPassedSteps(song, reading.releases, timeline);
        // Every chart scrolls along the song's one timing.
        const auto scroll = std::make_shared<const ScrollTimeline>(timeline.scrollStretches(),
                                                                   std::vector<ScrollTimeline::Scroll>(),
                                                                   std::vector<ScrollTimeline::Speed>());
        for (Chart& chart : song.charts) chart.scroll = scroll;
    }
    song.lowestBpm = song.highestBpm = song.bpm;
    for (const TempoChange& change : song.tempoChanges) {
        song.lowestBpm = std::min(song.lowestBpm, change.bpm);
        song.highestBpm = std::max(song.highestBpm, change.bpm);
    }
    return true;
}

int readFreezes(std::vector<Freeze>& freezes, const std::string& value) {
    int dropped = 0;
    std::string entry;
    for (char c : value) {
        if (c != ',' && c != ';') {
            entry += c;
            continue;
        }
        Freeze freeze;
        if (readFreezeEntry(entry, freeze) && freezes.size() < MaxTimingEntries) {
            freezes.push_back(freeze);
        } else if (!isBlank(entry) || c == ',') {
            ++dropped;
        }
        entry.clear();
        if (c == ';') return dropped;
    }
    // The list was never ended: what is left of it is not taken.
    if (!isBlank(entry)) ++dropped;
    return dropped;
}
