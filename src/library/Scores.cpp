/*
 * Keeps the best results per song folder and difficulty in a sorted map and moves them to and from
 * tab-separated text. read empties the book and rebuilds it line by line, dropping what fails its
 * checks; notePlayed and noteFinished reach their entry through recordFor, which applies the same
 * folder, difficulty and size limits as read. save hands the output of text to replaceFile, unless
 * the last read met a newer version line. Lookups compare the song as given and do not call
 * songKey themselves.
 */
#include "Scores.h"

#include "platform/AtomicFile.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstring>
#include <string_view>

ScoreBook Scores;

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

// Both tables are used by index: difficulties start at 1, and the grades must stay in the order of
// the Grade enum.
const char* const DifficultyNames[] = {"", "basic", "another", "maniac", "smaniac"};
const char* const GradeNames[] = {"E", "D", "C", "B", "A", "AA", "AAA"};

// Takes digits only, so a sign or a space fails. Ten digits reach at most 9999999999, which fits
// 64 bits, so the limit can be tested before narrowing to 32. value is untouched on failure.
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

// A tab or line end inside a folder name would split its record into the wrong fields or lines
// when read back.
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
        // Tested before storing, so an eighth field ends the split instead of running past the
        // array. Empty fields count like others.
        if (count == Fields) return false;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) return count == Fields;
        start = tab + 1;
    }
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
    // A score of 995000 with something worse than Perfect falls through to AA.
    if (score >= 990000 && perfectOrBetterOnly) return Grade::AAA;
    if (score >= 950000) return Grade::AA;
    if (score >= 900000) return Grade::A;
    if (score >= 800000) return Grade::B;
    if (score >= 700000) return Grade::C;
    return Grade::D;
}

// Drops one leading prefix and every trailing slash: "./songs/Mix/Song/" becomes "Mix/Song". The
// longer prefix needs no special order, as a key can start with only one of the two.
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
    fromNewerVersion = false;
}

bool ScoreBook::read(const std::string& path) {
    clear();
    FILE* file = openStoredFile(path);
    if (!file) return false;
    std::string line;
    bool tooLong = false;
    bool first = true;
    // One line at a time, never more than MaxLineLength of it held.
    auto take = [&]() {
        // Even a line that is too long uses up first, so a version line is recognised only at the
        // very top of the file.
        const bool wasFirst = first;
        first = false;
        if (tooLong) {
            ++skippedLines;
            return;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (wasFirst && line.compare(0, std::strlen(VersionPrefix), VersionPrefix) == 0) {
            uint32_t version = 0;
            if (!parseCount(line.substr(std::strlen(VersionPrefix)), MaxCount, version)) {
                ++skippedLines;
            } else if (version > Version) {
                // The remaining lines are still read and can be shown; only save is held back by
                // this flag.
                fromNewerVersion = true;
            }
            return;
        }
        if (line.empty()) return;
        std::string_view fields[Fields];
        const bool split = splitTabs(line, fields);
        BestRecord record;
        uint32_t score = 0;
        uint8_t difficulty = 0;
        // Starts at 1 so that an empty field does not match the empty name at index 0.
        for (uint8_t d = 1; d <= 4 && split; ++d) {
            if (fields[1] == DifficultyNames[d]) difficulty = d;
        }
        // The order matters: split comes first because the fields are incomplete without it, and
        // played is parsed before cleared because it is the limit for it. A line with 3 played and
        // 4 cleared is refused.
        const bool good = split && storableFolder(fields[0]) && difficulty != 0 &&
                          parseCount(fields[2], MaxScore, score) && parseGrade(fields[3], record.grade) &&
                          (fields[4] == "yes" || fields[4] == "no") &&
                          parseCount(fields[5], MaxCount, record.played) &&
                          parseCount(fields[6], record.played, record.cleared) && records.size() < MaxRecords;
        if (!good) {
            ++skippedLines;
            return;
        }
        record.score = static_cast<int32_t>(score);
        record.fullCombo = fields[4] == "yes";
        // The first line of a chart stands; a repeat is skipped. Lines come
        // in the book's own order as saved, so each goes in at the end.
        const size_t before = records.size();
        // An existing key is left as it is, so an unchanged size afterwards reveals the repeat.
        records.emplace_hint(records.end(), std::make_pair(std::string(fields[0]), difficulty), record);
        if (records.size() == before) ++skippedLines;
    };
    char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            const char c = block[i];
            if (c == '\n') {
                take();
                line.clear();
                tooLong = false;
            } else if (line.size() < MaxLineLength) {
                line.push_back(c);
            } else {
                tooLong = true;
            }
        }
    }
    // The last line may lack its line end and still counts.
    if (!line.empty() || tooLong) take();
    // Must be asked before fclose ends the stream. Lines taken before a read error stay in the
    // book.
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) logf("scores: %s could not be read to its end\n", path.c_str());
    if (skippedLines > 0) {
        logf("scores: %zu line%s of %s skipped (damaged, repeated or not ours)\n", skippedLines,
             skippedLines == 1 ? "" : "s", path.c_str());
    }
    return true;
}

std::string ScoreBook::text() const {
    std::string out = std::string(VersionPrefix) + std::to_string(Version) + "\n";
    out.reserve(out.size() + records.size() * 48);
    for (const auto& [key, record] : records) {
        // Everything after the folder needs at most 51 characters. The folder can be far longer,
        // so it is appended separately and not through this buffer.
        char numbers[96];
        snprintf(numbers, sizeof numbers, "\t%s\t%ld\t%s\t%s\t%lu\t%lu\n", DifficultyNames[key.second],
                 static_cast<long>(record.score), gradeText(record.grade), record.fullCombo ? "yes" : "no",
                 static_cast<unsigned long>(record.played), static_cast<unsigned long>(record.cleared));
        out += key.first;
        out += numbers;
    }
    return out;
}

bool ScoreBook::save(std::string* problem, const std::string& path) const {
    std::string why;
    // Checked first, so that replaceFile is not even called for a file of a newer version.
    if (fromNewerVersion) {
        why = "the scores file is from a newer steplane";
    } else if (replaceFile(path, text(), &why)) {
        return true;
    }
    logf("could not save the scores: %s\n", why.c_str());
    if (problem) *problem = why;
    return false;
}

const BestRecord* ScoreBook::find(const std::string& song, uint8_t difficulty) const {
    const auto found = records.find(std::make_pair(song, difficulty));
    return found == records.end() ? nullptr : &found->second;
}

BestRecord* ScoreBook::recordFor(const std::string& song, uint8_t difficulty) {
    if (difficulty < 1 || difficulty > 4 || !storableFolder(song)) return nullptr;
    const auto key = std::make_pair(song, difficulty);
    const auto found = records.find(key);
    // Looked up before the size limit, so charts already in a full book can still be updated. The
    // pointer stays valid while other records are added, since map entries do not move.
    if (found != records.end()) return &found->second;
    if (records.size() >= MaxRecords) return nullptr;
    return &records[key];
}

void ScoreBook::notePlayed(const std::string& song, uint8_t difficulty) {
    BestRecord* record = recordFor(song, difficulty);
    if (record && record->played < MaxCount) ++record->played;
}

// Counts the game as played itself, so calling notePlayed for the same game would count it twice.
// Each best rises on its own: a lost game of 800000 after a C of 750000 leaves 800000 with grade
// C. A first game scoring 0 creates a record but returns false, because the score must exceed the
// initial 0.
bool ScoreBook::noteFinished(const std::string& song, uint8_t difficulty, const FinishedGame& game) {
    BestRecord* record = recordFor(song, difficulty);
    if (!record) return false;
    if (record->played < MaxCount) ++record->played;
    // played is raised first and bounds cleared, which keeps the rule that read demands of each
    // line.
    if (game.cleared && record->cleared < record->played) ++record->cleared;
    if (game.fullCombo) record->fullCombo = true;
    if (game.grade > record->grade) record->grade = game.grade;
    const bool raised = game.score > record->score;
    if (raised) record->score = game.score;
    return raised;
}
