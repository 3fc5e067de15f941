/*
 * Writes a finished PackReport either as lines for a terminal or as one JSON object, without
 * changing it. The text form builds each song's line from plain strings and passes names and
 * findings through the escaping and, where needed, the font conversion just before printing. The
 * JSON form leaves quoting to jsonQuoted and takes the unescaped strings, so nothing is escaped
 * twice. Both take their totals from the report's own counting methods, so their sums agree.
 */
#include "ReportPrinter.h"

#include "common/Json.h"
#include "text/FontText.h"

#include <string>

namespace {

// Zero takes the plural form: "0 steps", "1 step", "2 steps".
std::string plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Works on its own copy, so the report keeps the padded text. A text of nothing but spaces becomes
// empty, which songLine uses to leave out the artist.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "m:ss" of a length in seconds.
std::string minutes(double seconds) {
    // Rounded to whole seconds before the split, so 59.6 becomes 60 and prints as "1:00", not
    // "0:60". Adding 0.5 rounds correctly for lengths of 0 or more, and songLine passes no others.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// text with every control character written as "\n", "\t" or "\x1b", and
// a backslash as "\\": a name holding a line end keeps its song on one line.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // As an unsigned value a byte from 0x80 up is not below 0x20, so the bytes of a UTF-8
        // character are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a name that really contains "\n" as two characters apart
        // from one that contains a line end.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            char code[8];
            snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// The mix select's rows on why it lists no mix, as its console line joins them.
std::string noMixLine(const PackReport& report) {
    // Rows are joined by one space. Without rows the line is empty, so callers that must tell "no
    // reason" apart test noMix itself.
    std::string line;
    for (const std::string& row : report.noMix) line += (line.empty() ? "" : " ") + row;
    return line;
}

std::string songLine(const SongReport& song) {
    if (!song.playable) return "left out: " + song.reason.text;
    // A finished line reads like: playable: "Song" by Artist; charts BASIC 3 (120 steps, 2 rolls),
    // MANIAC 7 (310 steps); music song.ogg, 1:45.
    std::string line = "playable: \"" + trimmed(song.title) + "\"";
    if (!trimmed(song.artist).empty()) line += " by " + trimmed(song.artist);
    line += "; charts";
    for (size_t i = 0; i < song.charts.size(); ++i) {
        const ChartOffer& chart = song.charts[i];
        line += (i ? ", " : " ") + chart.difficulty + " " + std::to_string(chart.rating) + " (" +
                plural(chart.steps, "step", "steps");
        // Rolls are already among the steps: "120 steps, 2 rolls" means 120 in total. Counts of
        // zero are not mentioned.
        if (chart.rolls) line += ", " + plural(chart.rolls, "roll", "rolls");
        if (chart.mines) line += ", " + plural(chart.mines, "mine", "mines");
        line += ")";
    }
    if (song.charts.empty()) line += " none";
    line += "; music " + song.musicFile;
    // A negative length means it is unknown, and then the line ends with the file's name.
    if (song.musicSeconds >= 0) line += ", " + minutes(song.musicSeconds);
    return line;
}

// Writes just the array, "[]" when there are no findings. The caller has written the key before it
// and goes on with the comma or brace after it.
void printFindings(const std::vector<Finding>& findings, FILE* out) {
    fprintf(out, "[");
    for (size_t i = 0; i < findings.size(); ++i) {
        fprintf(out, "%s{\"code\": %s, \"text\": %s}", i ? ", " : "", jsonQuoted(findings[i].code).c_str(),
                jsonQuoted(findings[i].text).c_str());
    }
    fprintf(out, "]");
}

}  // namespace

void printText(const PackReport& report, FILE* out, bool utf8) {
    // Text the terminal shows: the report's own words are ASCII throughout.
    const auto shown = [utf8](const std::string& text) { return utf8 ? escaped(text) : fontText(escaped(text)); };
    // An unreadable folder has no mixes to list, so the reason stands alone, without the line of
    // totals.
    if (!report.readable) {
        fprintf(out, "%s\n", shown(noMixLine(report)).c_str());
        return;
    }
    if (report.onePack) {
        fprintf(out,
                "%s holds song folders, not mixes: checked as one mix (put the folder into \"songs\" to "
                "play it)\n",
                report.songsFolder.c_str());
    }
    for (const MixReport& mix : report.mixes) {
        fprintf(out, "%s\n", shown(mix.name).c_str());
        for (const Finding& warning : mix.warnings) fprintf(out, "  warning: %s\n", shown(warning.text).c_str());
        for (const SongReport& song : mix.songs) {
            fprintf(out, "  %s: %s\n", shown(song.folder).c_str(), shown(songLine(song)).c_str());
            if (!song.gameLine.empty()) fprintf(out, "    the game says: %s\n", shown(song.gameLine).c_str());
            for (const Finding& warning : song.warnings)
                fprintf(out, "    warning: %s\n", shown(warning.text).c_str());
        }
    }
    // Comes after the mixes because both can be present: a folder holding nothing but loose files
    // gives one entry with a warning for each file, and also the reason why no mix is listed.
    if (!report.noMix.empty()) fprintf(out, "%s\n", shown(noMixLine(report)).c_str());
    // The playable songs are a part of those counted, so the unsigned difference cannot wrap below
    // zero.
    const size_t songs = report.songCount(), playable = report.playableCount();
    fprintf(out, "%s in %s: %zu playable, %zu left out; %s\n",
            plural(songs, "song folder", "song folders").c_str(),
            plural(report.mixes.size(), "mix", "mixes").c_str(), playable, songs - playable,
            plural(report.warningCount(), "warning", "warnings").c_str());
}

void printJson(const PackReport& report, FILE* out) {
    // Unlike the text form, an unreadable folder still gives the whole object, with "readable"
    // false, an empty "mixes" and the reason in "noMix". A script can rely on the same outer keys
    // in both cases.
    fprintf(out, "{\"songsFolder\": %s, \"readable\": %s, \"mixes\": [",
            jsonQuoted(report.songsFolder).c_str(), report.readable ? "true" : "false");
    for (size_t m = 0; m < report.mixes.size(); ++m) {
        const MixReport& mix = report.mixes[m];
        fprintf(out, "%s{\"mix\": %s, \"warnings\": ", m ? ", " : "", jsonQuoted(mix.name).c_str());
        printFindings(mix.warnings, out);
        fprintf(out, ", \"songs\": [");
        for (size_t s = 0; s < mix.songs.size(); ++s) {
            const SongReport& song = mix.songs[s];
            fprintf(out, "%s{\"folder\": %s, \"playable\": %s", s ? ", " : "",
                    jsonQuoted(song.folder).c_str(), song.playable ? "true" : "false");
            // Present for a song left out and absent for a playable one, so scripts should test
            // "playable" before reading these keys.
            if (!song.playable) {
                fprintf(out, ", \"reason\": {\"code\": %s, \"text\": %s}, \"gameSays\": %s",
                        jsonQuoted(song.reason.code).c_str(), jsonQuoted(song.reason.text).c_str(),
                        jsonQuoted(song.gameLine).c_str());
            }
            fprintf(out, ", \"title\": %s, \"artist\": %s, \"charts\": [",
                    jsonQuoted(trimmed(song.title)).c_str(), jsonQuoted(trimmed(song.artist)).c_str());
            for (size_t c = 0; c < song.charts.size(); ++c) {
                fprintf(out, "%s{\"difficulty\": %s, \"rating\": %d, \"steps\": %zu, \"rolls\": %zu, \"mines\": %zu}",
                        c ? ", " : "", jsonQuoted(song.charts[c].difficulty).c_str(), song.charts[c].rating,
                        song.charts[c].steps, song.charts[c].rolls, song.charts[c].mines);
            }
            // A missing file name and an unknown length are both written as null, not as "" or -1,
            // so a reader cannot take the marker for a value.
            fprintf(out, "], \"music\": %s, \"musicSeconds\": %s, \"warnings\": ",
                    song.musicFile.empty() ? "null" : jsonQuoted(song.musicFile).c_str(),
                    song.musicSeconds >= 0 ? jsonNumber(song.musicSeconds).c_str() : "null");
            printFindings(song.warnings, out);
            fprintf(out, "}");
        }
        fprintf(out, "]}");
    }
    const size_t songs = report.songCount(), playable = report.playableCount();
    fprintf(out,
            "], \"noMix\": %s, \"onePack\": %s, \"summary\": {\"mixes\": %zu, \"songs\": %zu, \"playable\": %zu, "
            "\"leftOut\": %zu, \"warnings\": %zu}}\n",
            report.noMix.empty() ? "null" : jsonQuoted(noMixLine(report)).c_str(), report.onePack ? "true" : "false",
            report.mixes.size(), songs, playable, songs - playable, report.warningCount());
}
