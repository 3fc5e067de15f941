// The player's personal bests, "./res/scores": one text line per song and
// chart with the best score and grade, the full-combo mark and how
// often the chart was played and cleared; and the grade rule itself.
#pragma once

#include "charts/ChartId.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

constexpr const char* ScoresPath = "./res/scores";
// The score of a game in which every judged unit was Marvelous.
constexpr int32_t MaxScore = 1000000;

// Grades from worst to best; E is a lost game.
enum class Grade : uint8_t { E, D, C, B, A, AA, AAA };

// "E" to "AAA".
const char* gradeText(Grade grade);
bool parseGrade(std::string_view text, Grade& grade);
// The grade of a game: E when lost, else by the score (AAA at 990 000 and
// up with nothing worse than Perfect, AA 950 000, A 900 000, B 800 000,
// C 700 000, D below).
Grade gradeFor(int32_t score, bool lost, bool perfectOrBetterOnly);

// A chart's record. Its grade is E until a game that counts (played to
// its end with life left, at the normal rate) is finished: a record of
// grade E has been played only and holds no best, whatever its score (the
// files of older versions kept a lost game's score there, and 0 for a
// game left with Back).
struct BestRecord {
    int32_t score = 0;  // the best, 0 to MaxScore
    Grade grade = Grade::E;  // the best
    bool fullCombo = false;  // some game of this chart broke no combo
    uint32_t played = 0;     // every game started and left or finished
    uint32_t cleared = 0;    // finished alive without no fail
    // Some game that counts has been finished: score and grade are a best.
    bool hasBest() const { return grade != Grade::E; }
};

// What one finished game adds to its chart's record.
struct FinishedGame {
    int32_t score = 0;
    Grade grade = Grade::E;
    bool fullCombo = false;
    bool cleared = false;
};

// The songs' folder part of the key: "songs/Mix/Song" is "Mix/Song".
std::string songKey(const std::string& folder);

class ScoreBook {
public:
    // Reads the file; a missing one is an empty book. Damaged, repeated or
    // foreign lines are skipped and counted in one console line, and good
    // records past what the book holds in memory are left in the file,
    // counted in another; true when the file was there and read.
    bool read(const std::string& path = ScoresPath);
    // Replaces the file whole, carrying over unchanged the records the read
    // left in the file; false with a console line and problem in the game's
    // words when it could not be written (the old file stays).
    bool save(std::string* problem = nullptr, const std::string& path = ScoresPath) const;
    // The record of a song's chart, nullptr when never played.
    const BestRecord* find(const std::string& song, const ChartId& chart) const;
    // A game left before its end, or one that keeps no best, counts as played only.
    void notePlayed(const std::string& song, const ChartId& chart);
    // A finished game that counts; true when it set the chart's first best
    // or raised its best score. A game of grade E counts as played only.
    bool noteFinished(const std::string& song, const ChartId& chart, const FinishedGame& game);
    size_t size() const { return records.size(); }
    void clear();
    // The text save writes.
    std::string text() const;

    // Lines the last read skipped.
    size_t skippedLines = 0;
    // Good records the last read left in the file, past what the book holds.
    size_t unloadedLines = 0;

    // A song's folder part and its chart, in one string (see recordKey in Scores.cpp).
    using Key = std::string;

private:
    // Creates the record unless the song cannot be stored; a chart whose
    // line the read left in the file starts from that line.
    BestRecord* recordFor(const std::string& song, const ChartId& chart);
    // The first good line of the chart in the file read; false when there is none.
    bool findInFile(const Key& key, BestRecord& record) const;
    // save, with the file's records the book does not hold carried over.
    bool saveCarrying(const std::string& path, std::string* problem) const;
    // Part of the file is not in memory: saves carry it over.
    bool fileHoldsMore() const { return unloadedLines > 0 || cutShort; }

    std::map<Key, BestRecord> records;
    // The file the book was read from, and whether its read stopped early.
    std::string source;
    bool cutShort = false;
    // The file came from a later version of the game: saving would lose what
    // that version wrote, so it is left alone.
    bool fromNewerVersion = false;
};
