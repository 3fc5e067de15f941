#include "Scores.h"

#include "storage/AtomicFile.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* VersionPrefix = "steplane scores ";
constexpr unsigned Version = 1;
// A longer line is no line this game wrote; a folder is kept to what fits.
constexpr size_t MaxLineLength = 1024;
constexpr size_t MaxFolderLength = 512;
// 10 000 songs of four charts each, five times over: past it the book
// stops growing, so a runaway file cannot fill the handheld's memory.
constexpr size_t MaxRecords = 200000;
constexpr uint32_t MaxCount = 4000000000u;

// A chart's word in a line, by kind; an Edit's is "edit:" and its
// description, or "edit" without one. The four of the first files keep
// their words and their charts.
const char* const ChartWords[] = {"beginner", "basic", "another", "maniac", "smaniac", "edit"};
constexpr std::string_view EditPrefix = "edit:";

// The word of a chart that can be stored; empty for one that cannot.
std::string chartWord(const ChartId& chart) {
    if (!isKnownKind(chart.kind)) return "";
    if (chart.kind != Edit) return chart.description.empty() ? ChartWords[chart.kind] : "";
    if (chart.description.empty()) return ChartWords[Edit];
    if (chart.description != editDescription(chart.description)) return "";
    return std::string(EditPrefix) + chart.description;
}

// The chart a line's second field names; false unless it is a word this game writes.
bool parseChartWord(std::string_view word, ChartId& chart) {
    for (int kind = Beginner; kind <= Edit; ++kind) {
        if (word == ChartWords[kind]) {
            chart = ChartId(kind);
            return true;
        }
    }
    if (word.compare(0, EditPrefix.size(), EditPrefix) != 0) return false;
    const std::string_view description = word.substr(EditPrefix.size());
    if (description.empty() || editDescription(description) != description) return false;
    chart = ChartId(Edit, std::string(description));
    return true;
}
const char* const GradeNames[] = {"E", "D", "C", "B", "A", "AA", "AAA"};

bool parseCount(std::string_view text, uint32_t limit, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (number > limit) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool storableFolder(std::string_view song) {
    return !song.empty() && song.size() <= MaxFolderLength && song.find_first_of("\t\r\n") == std::string::npos &&
           song.find('\0') == std::string::npos;
}

// The line's tab-separated fields, views into it; false unless exactly Fields.
constexpr size_t Fields = 7;
bool splitTabs(std::string_view line, std::string_view (&fields)[Fields]) {
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (count == Fields) return false;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) return count == Fields;
        start = tab + 1;
    }
}

// A record line's song, chart word and record; false unless it is one
// this game writes.
bool parseRecord(std::string_view line, std::string_view& song, ChartId& chart, BestRecord& record);

// A record's key: the folder, a tab, the chart's kind as a digit and an
// Edit's description. One string, so a record costs no more than one of
// the first files; the kind's digit keeps a song's lines in the field's
// order. Empty for a chart or folder that cannot be stored.
ScoreBook::Key recordKey(std::string_view song, const ChartId& chart) {
    if (!storableFolder(song) || chartWord(chart).empty()) return {};
    ScoreBook::Key key;
    key.reserve(song.size() + 2 + chart.description.size());
    key.append(song);
    key += '\t';
    key += static_cast<char>('0' + chart.kind);
    key += chart.description;
    return key;
}

// Cuts bytes into lines, never holding more than MaxLineLength of one:
// take(line, tooLong) gets each without its line end (nor a '\r' before
// it), a longer one cut and flagged.
class LineSplitter {
public:
    template <typename Take>
    void feed(const char* bytes, size_t count, Take&& take) {
        for (size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                give(take);
            } else if (line.size() < MaxLineLength) {
                line.push_back(c);
            } else {
                tooLong = true;
            }
        }
    }
    // The last line, when the file does not end with a line end.
    template <typename Take>
    void finish(Take&& take) {
        if (!line.empty() || tooLong) give(take);
    }

private:
    template <typename Take>
    void give(Take& take) {
        if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
        take(line, tooLong);
        line.clear();
        tooLong = false;
    }
    std::string line;
    bool tooLong = false;
};

constexpr size_t ReadBlockBytes = 65536;

// Every line of the file to take, the first (the version line) included;
// false when reading it failed before its end.
template <typename Take>
bool forEachLine(FILE* file, Take&& take) {
    LineSplitter lines;
    char block[ReadBlockBytes];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) lines.feed(block, n, take);
    lines.finish(take);
    return ferror(file) == 0;
}

// The lines of the file a book was read from whose records the book does
// not hold, for a save to carry over: handed out a block at a time, so
// that a file far past what memory holds is carried whole.
class CarriedLines {
public:
    CarriedLines(const std::string& path, const std::map<ScoreBook::Key, BestRecord>& held)
        : file(openStoredFile(path)), held(held) {}
    ~CarriedLines() {
        if (file) fclose(file);
    }
    CarriedLines(const CarriedLines&) = delete;
    CarriedLines& operator=(const CarriedLines&) = delete;

    // The next block of carried lines; empty at the end. EIO when the file
    // could not be read to its end: a save then keeps the old file.
    int next(std::string_view& part) {
        out.clear();
        const auto take = [this](const std::string& line, bool tooLong) {
            const bool wasFirst = first;
            first = false;
            std::string_view song;
            ChartId chart;
            BestRecord record;
            if (tooLong || wasFirst || !parseRecord(line, song, chart, record)) return;
            if (held.count(recordKey(song, chart))) return;
            out += line;
            out += '\n';
        };
        char block[ReadBlockBytes];
        while (file && out.size() < ReadBlockBytes) {
            const size_t n = fread(block, 1, sizeof block, file);
            if (n > 0) {
                lines.feed(block, n, take);
                continue;
            }
            if (ferror(file)) return EIO;
            lines.finish(take);
            fclose(file);
            file = nullptr;
        }
        part = out;
        return 0;
    }

private:
    FILE* file;  // owned; none once read to its end, or when there is none
    const std::map<ScoreBook::Key, BestRecord>& held;
    LineSplitter lines;
    bool first = true;
    std::string out;
};

bool parseRecord(std::string_view line, std::string_view& song, ChartId& chart, BestRecord& record) {
    std::string_view fields[Fields];
    if (!splitTabs(line, fields)) return false;
    uint32_t score = 0;
    if (!storableFolder(fields[0]) || !parseChartWord(fields[1], chart) || !parseCount(fields[2], MaxScore, score) ||
        !parseGrade(fields[3], record.grade) || (fields[4] != "yes" && fields[4] != "no") ||
        !parseCount(fields[5], MaxCount, record.played) ||
        !parseCount(fields[6], record.played, record.cleared)) {
        return false;
    }
    record.score = static_cast<int32_t>(score);
    record.fullCombo = fields[4] == "yes";
    song = fields[0];
    return true;
}

}  // namespace

const char* gradeText(Grade grade) { return GradeNames[static_cast<size_t>(grade)]; }

bool parseGrade(std::string_view text, Grade& grade) {
    for (size_t k = 0; k < sizeof GradeNames / sizeof GradeNames[0]; ++k) {
        if (text == GradeNames[k]) {
            grade = static_cast<Grade>(k);
            return true;
        }
    }
    return false;
}

Grade gradeFor(int32_t score, bool lost, bool perfectOrBetterOnly) {
    if (lost) return Grade::E;
    if (score >= 990000 && perfectOrBetterOnly) return Grade::AAA;
    if (score >= 950000) return Grade::AA;
    if (score >= 900000) return Grade::A;
    if (score >= 800000) return Grade::B;
    if (score >= 700000) return Grade::C;
    return Grade::D;
}

std::string songKey(const std::string& folder) {
    std::string key = folder;
    for (const char* prefix : {"./songs/", "songs/"}) {
        if (key.compare(0, std::strlen(prefix), prefix) == 0) {
            key.erase(0, std::strlen(prefix));
            break;
        }
    }
    while (!key.empty() && key.back() == '/') key.pop_back();
    return key;
}

void ScoreBook::clear() {
    records.clear();
    skippedLines = 0;
    unloadedLines = 0;
    fromNewerVersion = false;
    cutShort = false;
    source.clear();
}

bool ScoreBook::read(const std::string& path) {
    clear();
    FILE* file = openStoredFile(path);
    if (!file) return false;
    source = path;
    bool first = true;
    const bool whole = forEachLine(file, [&](const std::string& line, bool tooLong) {
        const bool wasFirst = first;
        first = false;
        if (tooLong) {
            ++skippedLines;
            return;
        }
        if (wasFirst && line.compare(0, std::strlen(VersionPrefix), VersionPrefix) == 0) {
            uint32_t version = 0;
            if (!parseCount(std::string_view(line).substr(std::strlen(VersionPrefix)), MaxCount, version)) {
                ++skippedLines;
            } else if (version > Version) {
                fromNewerVersion = true;
            }
            return;
        }
        if (line.empty()) return;
        std::string_view song;
        ChartId chart;
        BestRecord record;
        if (!parseRecord(line, song, chart, record)) {
            ++skippedLines;
            return;
        }
        Key key = recordKey(song, chart);
        // The first line of a chart stands; a repeat is skipped.
        if (records.size() >= MaxRecords) {
            // Past what memory holds, a record stays in the file, which every save carries over.
            if (records.count(key)) {
                ++skippedLines;
            } else {
                ++unloadedLines;
            }
            return;
        }
        // Lines come in the book's own order as saved, so each goes in at the end.
        const size_t before = records.size();
        records.emplace_hint(records.end(), std::move(key), record);
        if (records.size() == before) ++skippedLines;
    });
    fclose(file);
    if (!whole) {
        cutShort = true;
        logf("scores: %s could not be read to its end\n", path.c_str());
    }
    if (skippedLines > 0) {
        logf("scores: %zu line%s of %s skipped (damaged, repeated or not ours)\n", skippedLines,
             skippedLines == 1 ? "" : "s", path.c_str());
    }
    if (unloadedLines > 0) {
        logf("scores: %zu record%s of %s over the %zu-record limit not loaded: the file keeps %s\n",
             unloadedLines, unloadedLines == 1 ? "" : "s", path.c_str(), MaxRecords,
             unloadedLines == 1 ? "it" : "them");
    }
    return true;
}

namespace {

// A record's line as the file holds it.
void appendLine(std::string& out, const ScoreBook::Key& key, const BestRecord& record) {
    char numbers[96];
    snprintf(numbers, sizeof numbers, "\t%ld\t%s\t%s\t%lu\t%lu\n", static_cast<long>(record.score),
             gradeText(record.grade), record.fullCombo ? "yes" : "no",
             static_cast<unsigned long>(record.played), static_cast<unsigned long>(record.cleared));
    // The folder holds no tab, the kind's digit follows the first.
    const size_t tab = key.find('\t');
    out.append(key, 0, tab + 1);
    out += chartWord(ChartId(static_cast<Difficulty>(key[tab + 1] - '0'), key.substr(tab + 2)));
    out += numbers;
}

}  // namespace

std::string ScoreBook::text() const {
    std::string out = std::string(VersionPrefix) + std::to_string(Version) + "\n";
    out.reserve(out.size() + records.size() * 48);
    for (const auto& [key, record] : records) appendLine(out, key, record);
    return out;
}

bool ScoreBook::save(std::string* problem, const std::string& path) const {
    std::string why;
    if (fromNewerVersion) {
        why = "the scores file is from a newer steplane";
    } else if (!fileHoldsMore() ? replaceFile(path, text(), &why) : saveCarrying(path, &why)) {
        return true;
    }
    logf("could not save the scores: %s\n", why.c_str());
    if (problem) *problem = why;
    return false;
}

const BestRecord* ScoreBook::find(const std::string& song, const ChartId& chart) const {
    const auto found = records.find(recordKey(song, chart));
    return found == records.end() ? nullptr : &found->second;
}

BestRecord* ScoreBook::recordFor(const std::string& song, const ChartId& chart) {
    const Key key = recordKey(song, chart);
    if (key.empty()) return nullptr;
    const auto found = records.find(key);
    if (found != records.end()) return &found->second;
    // Past the records read, the book grows only by the games played; a
    // chart whose line the read left in the file goes on from that line.
    BestRecord& record = records[key];
    if (fileHoldsMore() && findInFile(key, record) && unloadedLines > 0) --unloadedLines;
    return &record;
}

bool ScoreBook::findInFile(const Key& key, BestRecord& record) const {
    FILE* file = openStoredFile(source);
    if (!file) return false;
    bool first = true, found = false;
    forEachLine(file, [&](const std::string& line, bool tooLong) {
        const bool wasFirst = first;
        first = false;
        std::string_view song;
        ChartId chart;
        BestRecord read;
        if (found || tooLong || wasFirst || !parseRecord(line, song, chart, read)) return;
        if (recordKey(song, chart) != key) return;
        record = read;
        found = true;
    });
    fclose(file);
    return found;
}

bool ScoreBook::saveCarrying(const std::string& path, std::string* problem) const {
    // The book's own records first, then the file's others as they stand,
    // a block at a time: neither is ever held whole.
    std::string own = std::string(VersionPrefix) + std::to_string(Version) + "\n";
    std::string given;  // the block handed out, whole until the next call
    auto next = records.begin();
    CarriedLines carried(source, records);
    return replaceFileFrom(
        path,
        [&](std::string_view& part) {
            if (next == records.end() && own.empty()) return carried.next(part);
            for (; next != records.end() && own.size() < ReadBlockBytes; ++next) {
                appendLine(own, next->first, next->second);
            }
            given.swap(own);
            own.clear();
            part = given;
            return 0;
        },
        problem);
}

void ScoreBook::notePlayed(const std::string& song, const ChartId& chart) {
    BestRecord* record = recordFor(song, chart);
    if (record && record->played < MaxCount) ++record->played;
}

bool ScoreBook::noteFinished(const std::string& song, const ChartId& chart, const FinishedGame& game) {
    BestRecord* record = recordFor(song, chart);
    if (!record) return false;
    if (record->played < MaxCount) ++record->played;
    if (game.grade == Grade::E) return false;
    if (game.cleared && record->cleared < record->played) ++record->cleared;
    if (game.fullCombo) record->fullCombo = true;
    // The score of a record without a best is none (a lost game's, or 0).
    const bool raised = !record->hasBest() || game.score > record->score;
    if (game.grade > record->grade) record->grade = game.grade;
    if (raised) record->score = game.score;
    return raised;
}
