/*
 * Turns the settings file into a PlayerOptions and writes changed values back as text.
 * readSettings resets the options, gathers the last value of each known name and then parses them
 * one by one, so a bad value costs only its own option. The write functions all end in
 * writeSettings, which loads the whole file, exchanges the affected lines in memory and hands the
 * result to replaceFile. The two paths share no state beyond the file, and a write does not change
 * any PlayerOptions in memory.
 */
#include "Settings.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

#include "storage/AtomicFile.h"
#include "platform/Platform.h"

namespace {

constexpr const char* OffsetName = "offset";
constexpr const char* SpeedName = "speed";
constexpr const char* LifeName = "life";
constexpr const char* ReverseName = "reverse";
constexpr const char* OrderName = "order";
// Longer lines, and files of more lines, are not settings anyone wrote.
constexpr size_t MaxLineLength = 200;
constexpr size_t MaxLines = 100;
// The most of a settings file that storing the offset rewrites: a larger
// file is left as it is rather than cut short.
constexpr size_t MaxRewrittenBytes = 1 << 20;

std::string trimmed(const std::string& text) {
    // "\r" counts as blank, so a file with CRLF line ends reads the same as one without.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The file's lines without their line ends; false when it cannot be read.
// Reading stops at MaxLines; a line past MaxLineLength is kept cut short,
// which makes it garbled.
bool readLines(std::vector<std::string>& lines) {
    FILE* file = openStoredFile(SettingsPath);
    if (!file) return false;
    std::string line;
    bool tooLong = false;
    int c;
    while ((c = fgetc(file)) != EOF && lines.size() < MaxLines) {
        if (c == '\n') {
            // The dots keep a number cut at 200 characters from being read as a shorter, valid
            // one: strtol stops at them and the offset is refused.
            lines.push_back(tooLong ? line + "..." : line);
            line.clear();
            tooLong = false;
        } else if (line.size() < MaxLineLength) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    // A last line without a line end still counts, unless MaxLines is already reached.
    if ((!line.empty() || tooLong) && lines.size() < MaxLines) lines.push_back(tooLong ? line + "..." : line);
    fclose(file);
    return true;
}

// Kept apart because they lead to different writes: Missing lets writeSettings start from an empty
// text, while Unusable makes it give up so that unread contents are not lost.
enum class WholeFile { Read, Missing, Unusable };

// The file's bytes as they are, for rewriting it: Unusable when reading it
// failed or it holds more than MaxRewrittenBytes.
WholeFile readWholeFile(std::string& text) {
    FILE* file = openStoredFile(SettingsPath);
    if (!file) return WholeFile::Missing;
    char block[4096];
    size_t n;
    bool usable = true;
    while (usable && (n = fread(block, 1, sizeof block, file)) > 0) {
        // Tested before appending, so text never grows past the limit; the loop then ends on
        // usable without another read.
        usable = text.size() + n <= MaxRewrittenBytes;
        if (usable) text.append(block, n);
    }
    // fread returns 0 both at the end and on an error, so only ferror, asked before the file is
    // closed, tells a whole file from a partial one.
    usable = usable && !ferror(file);
    fclose(file);
    return usable ? WholeFile::Read : WholeFile::Unusable;
}

bool isBlankOrComment(const std::string& line) {
    const std::string text = trimmed(line);
    // "#" starts a comment only as the first character that is not blank. In "speed=x2 # fast" it
    // belongs to the value, which then fails to parse.
    return text.empty() || text[0] == '#';
}

bool isSettingLine(const std::string& line, const std::string& name) {
    const size_t equals = line.find('=');
    // The name must match in full and in case, with blanks around it allowed. For "#speed=x2" the
    // name is "#speed", so a setting that is commented out is not taken for the real one and stays
    // as it is when speed is written.
    return equals != std::string::npos && trimmed(line.substr(0, equals)) == name;
}

}  // namespace

bool parseAudioOffset(const std::string& text, int32_t& offset) {
    const std::string value = trimmed(text);
    if (value.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long number = strtol(value.c_str(), &end, 10);
    // end must reach the end of the text: "12ms" stops at "m" and is refused, while "+40" and
    // "-40" pass.
    if (errno != 0 || *end != '\0' || end == value.c_str()) return false;
    // Compared as a long, before the narrowing below, and both limits are allowed: -1000 and 1000
    // pass, 1001 does not.
    if (number < -MaxAudioOffsetMs || number > MaxAudioOffsetMs) return false;
    offset = static_cast<int32_t>(number);
    return true;
}

bool readSettings(PlayerOptions& options) {
    // Reset before anything can fail, so every return leaves usable options and nothing from an
    // earlier reading survives.
    options = PlayerOptions{};
    std::vector<std::string> lines;
    if (!readLines(lines)) {
        // A fifo or a device (through a link, say) is there, but is no settings file.
        logf("settings: %s %s, offset 0 ms\n", SettingsPath, errno == ENOENT ? "not found" : "is not a file");
        return false;
    }
    // The last line of each setting decides; other lines are reported and skipped.
    const char* const names[] = {OffsetName, SpeedName, LifeName, ReverseName, OrderName};
    std::map<std::string, std::string> given;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (isBlankOrComment(line)) continue;
        // Split at the first "=", so a later one belongs to the value.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            logf("settings: line %zu of %s is not name=value: %s\n", i + 1, SettingsPath,
                 trimmed(line).c_str());
            continue;
        }
        const std::string name = trimmed(line.substr(0, equals));
        // name is a std::string, so this compares the characters and not the pointers in names.
        if (std::find(std::begin(names), std::end(names), name) == std::end(names)) {
            logf("settings: unknown setting %s in %s\n", name.c_str(), SettingsPath);
            continue;
        }
        // Overwrites an earlier value: "speed=x1" followed by "speed=x2" gives x2, and a bad last
        // line is not replaced by a good earlier one.
        given[name] = trimmed(line.substr(equals + 1));
    }
    // Null means the setting was not given, which is no error for the options other than the
    // offset. "speed=" gives a pointer to an empty string instead, which is reported as a bad
    // value. The pointers stay valid because given no longer changes.
    const auto value = [&](const char* name) -> const std::string* {
        const auto found = given.find(name);
        return found == given.end() ? nullptr : &found->second;
    };
    // parse leaves options.speed alone when it fails, so the x1 from the reset stands.
    if (const std::string* speed = value(SpeedName); speed && !ScrollSpeed::parse(*speed, options.speed)) {
        logf("settings: speed \"%s\" in %s is not x0.5 to x8 or C100 to C1000, speed x1\n", speed->c_str(),
             SettingsPath);
    }
    if (const std::string* life = value(LifeName)) {
        if (*life == "nofail" || *life == "normal") {
            options.noFail = *life == "nofail";
        } else {
            logf("settings: life \"%s\" in %s is not normal or nofail, life normal\n", life->c_str(),
                 SettingsPath);
        }
    }
    if (const std::string* reverse = value(ReverseName)) {
        if (*reverse == "on" || *reverse == "off") {
            options.reverse = *reverse == "on";
        } else {
            logf("settings: reverse \"%s\" in %s is not on or off, reverse off\n", reverse->c_str(),
                 SettingsPath);
        }
    }
    if (const std::string* order = value(OrderName); order && !parseSongOrder(*order, options.order)) {
        logf("settings: order \"%s\" in %s is not title, artist, tempo or rating, order title\n",
             order->c_str(), SettingsPath);
    }
    // The offset comes last because it alone decides the result: on false, the other options have
    // already been applied, so a caller must not discard them.
    const std::string* offsetValue = value(OffsetName);
    if (!offsetValue) {
        logf("settings: no offset in %s, offset 0 ms\n", SettingsPath);
        return false;
    }
    int32_t offset = 0;
    if (!parseAudioOffset(*offsetValue, offset)) {
        logf(
            "settings: offset \"%s\" in %s is not a whole number of ms from %d to %d, "
            "offset 0 ms\n",
            offsetValue->c_str(), SettingsPath, -MaxAudioOffsetMs, MaxAudioOffsetMs);
        return false;
    }
    options.audioOffsetMs = offset;
    logf("offset=%d\n", options.audioOffsetMs);
    return true;
}

bool writeAudioOffset(int32_t offset) { return writeSetting(OffsetName, std::to_string(offset)); }

bool writePlayerOptions(const PlayerOptions& options, std::string* problem) {
    // Passed as one list so that the four values reach the file in a single replacement. The
    // offset is not among them, and its line is kept as it stands.
    return writeSettings({{SpeedName, options.speed.text()},
                          {LifeName, options.noFail ? "nofail" : "normal"},
                          {ReverseName, options.reverse ? "on" : "off"},
                          {OrderName, songOrderName(options.order)}},
                         problem);
}

bool writeSetting(const std::string& name, const std::string& value, std::string* problem) {
    return writeSettings({{name, value}}, problem);
}

bool writeSettings(const std::vector<Setting>& settings, std::string* problem) {
    std::string old;
    if (readWholeFile(old) == WholeFile::Unusable) {
        std::string names;
        for (const Setting& setting : settings) names += (names.empty() ? "" : ", ") + setting.name;
        logf("settings: %s cannot be read whole or is over %zu bytes, %s not stored\n", SettingsPath,
             MaxRewrittenBytes, names.c_str());
        if (problem) *problem = "the settings file is damaged or too large";
        return false;
    }
    // Every other line is kept byte for byte, its line end included; a
    // setting's first line takes its new value, and its later lines go.
    std::vector<bool> written(settings.size(), false);
    std::string text;
    for (size_t start = 0; start < old.size();) {
        const size_t newline = old.find('\n', start);
        // One past the line end, so the slice includes it. For "a=1\nb=2" the slices are "a=1\n"
        // and then "b=2", which runs to the end of the text.
        const size_t end = newline == std::string::npos ? old.size() : newline + 1;
        const std::string line = old.substr(start, end - start);
        start = end;
        // Ends as the index of the first setting that this line names, or settings.size() when it
        // names none.
        size_t which = 0;
        while (which < settings.size() && !isSettingLine(line, settings[which].name)) ++which;
        if (which == settings.size()) {
            text += line;
            continue;
        }
        // Later lines must go because readSettings obeys the last one: an old "speed=x1" left
        // below the new line would undo the change at the next start.
        if (written[which]) continue;  // one line of each setting is enough
        const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
        // The line is built anew, so blanks around "=" and anything after the old value are
        // dropped: "speed = x1 # slow" becomes "speed=x2". A last line that had no line end gains
        // one.
        text += settings[which].name + "=" + settings[which].value + (crlf ? "\r\n" : "\n");
        written[which] = true;
    }
    // Settings that had no line yet are added at the end in the order given; for a missing file
    // that is all of them.
    for (size_t which = 0; which < settings.size(); ++which) {
        if (written[which]) continue;
        // A last line without its line end gets one, or the setting would join it.
        if (!text.empty() && text.back() != '\n') text += "\n";
        text += settings[which].name + "=" + settings[which].value + "\n";
    }
    std::string why;
    // The reason goes into a local string first because problem may be null while the console line
    // still needs it.
    if (!replaceFile(SettingsPath, text, &why)) {
        logf("could not save the settings: %s\n", why.c_str());
        if (problem) *problem = why;
        return false;
    }
    return true;
}
