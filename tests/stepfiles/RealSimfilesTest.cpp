// The SM and SSC reader against the real step files of public packs kept
// beside the repository: every file reads with a tempo, and each played
// chart holds as many taps, holds, rolls and mines as its note text shows.
#include "stepfiles/SimfileReader.h"
#include "stepfiles/SimfileTiming.h"
#include "support/TestFiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

const std::string RealFiles = std::string(STEPLANE_SHARED_DIR) + "/realdata/sm";

// A hold or roll head counts twice, once as a tap and once under its own kind, on both sides of
// the comparison: the note row "2001" gives 2 taps and 1 hold. The reader must therefore make a
// tap item as well as a hold item for each head.
struct Counts {
    int taps = 0, holds = 0, rolls = 0, mines = 0;
    bool operator==(const Counts& o) const {
        return taps == o.taps && holds == o.holds && rolls == o.rolls && mines == o.mines;
    }
};

// GoogleTest finds this by argument type and prints readable counts when an EXPECT_EQ on two
// Counts fails.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.taps << " taps, " << c.holds << " holds, " << c.rolls << " rolls, " << c.mines << " mines";
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII text,
    // hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string stripped(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    // Blank text leaves here, so the last non-blank character searched for below is sure to exist.
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string withoutComments(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The skip stops on the newline, which is then copied, so rows stay apart: "1000 //
        // a\n0100" becomes "1000 \n0100". A comment may also run to the end of the text, hence the
        // second bounds check.
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        }
        if (i < text.size()) out += text[i];
    }
    return out;
}

// The value of the first "#NAME:" in text, up to its ";"; "" without one.
std::string valueOf(const std::string& text, const std::string& name) {
    const size_t at = text.find("#" + name + ":");
    if (at == std::string::npos) return "";
    // The 2 covers the "#" and the ":" around the name.
    const size_t begin = at + name.size() + 2;
    // Without a ";" the count wraps to a huge number and substr clamps it, giving the rest of the
    // text.
    return text.substr(begin, text.find(';', begin) - begin);
}

// True when some "#NAME:" of text, the song's or a chart's, has a value.
bool anyValue(const std::string& text, const std::string& name) {
    for (size_t at = text.find("#" + name + ":"); at != std::string::npos; at = text.find("#" + name + ":", at + 1)) {
        // Cutting the text at this occurrence makes valueOf read this tag and not the first one,
        // so an empty song-level tag doesn't hide a filled one in a chart.
        if (!stripped(valueOf(text.substr(at), name)).empty()) return true;
    }
    return false;
}

// Characters of the first four columns of every row.
Counts countNotes(const std::string& notes) {
    Counts counts;
    size_t start = 0;
    while (start < notes.size()) {
        size_t end = notes.find('\n', start);
        if (end == std::string::npos) end = notes.size();
        std::string row;
        for (char c : notes.substr(start, end - start)) {
            // Dropping commas turns a measure separator line into an empty row, which counts
            // nothing.
            if (c != ',') row += c;
        }
        // Stripping removes indentation and a trailing carriage return, so index 0 is the first
        // column.
        row = stripped(row);
        for (size_t i = 0; i < 4 && i < row.size(); ++i) {
            // Each comparison adds 0 or 1: the row "2M01" adds 2 taps, 1 hold and 1 mine. The "3"
            // that ends a hold adds nothing.
            counts.taps += row[i] == '1' || row[i] == '2' || row[i] == '4';
            counts.holds += row[i] == '2';
            counts.rolls += row[i] == '4';
            counts.mines += row[i] == 'M';
        }
        start = end + 1;
    }
    return counts;
}

// Each dance-single chart of the file: difficulty (lower-cased) and counts, in file order.
std::vector<std::pair<std::string, Counts>> chartsOf(const std::string& raw, bool ssc) {
    // Comments go first, since a ":" or ";" inside one would upset the splitting below.
    const std::string text = withoutComments(raw);
    std::vector<std::pair<std::string, Counts>> charts;
    const std::string start = ssc ? "#NOTEDATA:" : "#NOTES:";
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        const size_t next = text.find(start, at + 1);
        // The block stops at the next chart's start, so a tag absent from one chart isn't picked
        // up from the one after it.
        const std::string block = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::string type, difficulty, notes;
        if (ssc) {
            type = valueOf(block, "STEPSTYPE");
            difficulty = valueOf(block, "DIFFICULTY");
            notes = valueOf(block, "NOTES");
        } else {
            std::vector<std::string> fields;
            std::string value = valueOf(block, "NOTES");
            // Five colon-ended fields come before the notes. The size test stops the splitting
            // there, which leaves the whole note text in value.
            for (size_t colon; fields.size() < 5 && (colon = value.find(':')) != std::string::npos;) {
                fields.push_back(value.substr(0, colon));
                value = value.substr(colon + 1);
            }
            if (fields.size() < 5) continue;
            type = fields[0];
            difficulty = fields[2];
            notes = value;
        }
        // Fields may carry line breaks, indentation and mixed case, so both are normalised before
        // they are compared.
        if (lower(stripped(type)) == "dance-single") charts.push_back({lower(stripped(difficulty)), countNotes(notes)});
    }
    return charts;
}

Counts countItems(const Chart& chart) {
    Counts counts;
    for (StepSongItem* item : chart.items) {
        if (item->kind == ItemTap) ++counts.taps;
        // The conditional yields one of the two counters itself, so the increment lands on rolls
        // or holds. Mines are kept in a list of their own, outside items.
        if (item->kind == ItemHold) ++(static_cast<StepSongHold*>(item)->roll ? counts.rolls : counts.holds);
    }
    counts.mines = static_cast<int>(chart.mines.size());
    return counts;
}

// Each table row is read twice, in full and header only, and the two results are compared. The
// full read is then checked against counts taken from the raw text by the helpers above, which
// share no parsing with the reader.
TEST(RealSimfiles, EveryFileReadsAndCountsMatchTheNoteText) {
    if (!std::filesystem::exists(RealFiles)) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "no shared step files at " << RealFiles;
        GTEST_SKIP() << "no shared step files here";
    }
    int files = 0, compared = 0, withBeginner = 0;
    for (auto& row : readTable(RealFiles + "/SOURCES.tsv")) {
        const std::string path = RealFiles + "/" + row["local_file"];
        SCOPED_TRACE(row["local_file"]);
        const bool ssc = lower(path.substr(path.size() - 4)) == ".ssc";
        SongInfo full, header;
        full.clearCharts();
        header.clearCharts();
        ASSERT_TRUE(readSimfile(full, path, false));
        ASSERT_TRUE(readSimfile(header, path, true));
        ++files;
        EXPECT_TRUE(isValidTempo(full.bpm));
        EXPECT_EQ(full.title, header.title);
        EXPECT_EQ(full.bpm, header.bpm);
        // Both reads list the same charts, in the field's order.
        ASSERT_EQ(header.charts.size(), full.charts.size());
        for (size_t c = 0; c < full.charts.size(); ++c) {
            EXPECT_TRUE(header.charts[c].id() == full.charts[c].id()) << chartName(full.charts[c].id());
            // Testing c == 0 first keeps the index c - 1 in range.
            EXPECT_TRUE(c == 0 || full.charts[c - 1].kind <= full.charts[c].kind);
            EXPECT_TRUE(header.charts[c].items.empty());
            EXPECT_EQ(header.charts[c].rating, full.charts[c].rating);
            withBeginner += full.charts[c].kind == Beginner;
            double beat = -1;
            for (StepSongItem* item : full.charts[c].items) {
                EXPECT_TRUE(std::isfinite(item->getTime()));
                EXPECT_GE(item->getBeat(), beat);
                beat = item->getBeat();
                if (item->kind == ItemHold) {
                    EXPECT_GE(static_cast<StepSongHold*>(item)->getEndTime(), item->getTime());
                }
            }
        }
        // Warps and fakes leave steps out that a plain count would take in:
        // those files are only read, not counted.
        const std::string raw = readFile(path);
        // The table's columns and the text itself are both consulted. The text still has its
        // comments here, so a filled tag inside a comment also excludes the file.
        if (row["warps"] != "0" || row["lifts_fakes"] != "no" || anyValue(raw, "WARPS") || anyValue(raw, "FAKES")) {
            continue;
        }
        const auto charts = chartsOf(raw, ssc);
        const std::map<std::string, int> played = {{"beginner", Beginner}, {"easy", Basic},     {"medium", Another},
                                                   {"hard", Maniac},       {"challenge", SManiac}};
        // Indexed by difficulty, so the values in played must all lie below Edit.
        bool taken[Edit] = {};
        // The file's Edits in order, when each is offered (no two of one description).
        std::vector<const Chart*> offeredEdits;
        for (const Chart& chart : full.charts) {
            if (chart.kind == Edit) offeredEdits.push_back(&chart);
        }
        const auto fileEdits = static_cast<size_t>(
            std::count_if(charts.begin(), charts.end(), [](const auto& c) { return c.first == "edit"; }));
        size_t nextEdit = 0;
        for (const auto& [name, counts] : charts) {
            if (name == "edit") {
                // Edits are paired by position alone. If the reader offers fewer than the file
                // holds, the pairs would shift, so none are compared.
                if (fileEdits == offeredEdits.size()) {
                    EXPECT_EQ(countItems(*offeredEdits[nextEdit++]), counts) << name;
                    ++compared;
                }
                continue;
            }
            const auto found = played.find(name);
            // Unknown difficulty names are passed over, and of two charts with one difficulty the
            // first in the file is the one expected in the reader's slot.
            if (found == played.end() || taken[found->second]) continue;
            taken[found->second] = true;
            EXPECT_EQ(countItems(full.chart(found->second)), counts) << name;
            ++compared;
        }
    }
    // An exact number, so a table that loses or gains rows fails here.
    EXPECT_EQ(files, 47);
    // Guards against the skips above quietly leaving almost nothing compared.
    EXPECT_GT(compared, 100);
    // Beginner charts are offered (these files hold no Edit).
    EXPECT_GT(withBeginner, 0);
}

}  // namespace
