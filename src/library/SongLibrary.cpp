#include "SongLibrary.h"

#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"
#include "stepfiles/SimfileTiming.h"
#include "music/MusicDecoder.h"
#include "music/MusicStream.h"
#include "storage/AtomicFile.h"
#include "platform/PlatformDevices.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>


namespace {

const char* const KeepFileName = "do_not_delete.txt";

// The step-file kinds a song folder may hold, the one taken first first.
const char* const StepFileKinds[] = {"ssc", "sm", "dwi"};

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// A directory read once: its entry names in byte order, without "." and
// "..", each with where its last dot lies (-1 without one) and what follows
// it in lower case, and the count of all its entries as the listing logs it.
struct Entries {
    struct Entry {
        std::string name;
        int dot;
        std::string kind;
    };
    std::vector<Entry> list;
    int count = -1;  // -1 when the directory cannot be read
    std::string said;  // the console lines of a listing; its room is kept for the next
};

Entries readEntries(const std::string& dir) {
    Entries entries;
    DIR* folder = opendir(dir.c_str());
    if (!folder) return entries;
    entries.count = 0;
    while (const dirent* entry = readdir(folder)) {
        ++entries.count;
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        const char* dot = strrchr(name, '.');
        // Packs made on other systems have "Song.SM" and "SONG.OGG".
        entries.list.push_back({name, dot ? static_cast<int>(dot - name) : -1, lowerCase(dot ? dot + 1 : name)});
    }
    closedir(folder);
    std::sort(entries.list.begin(), entries.list.end(),
              [](const Entries::Entry& a, const Entries::Entry& b) { return a.name < b.name; });
    return entries;
}

// One listing of dir from entries read before, with its console lines
// unless quiet (gathered, and written at once: a mix's scan logs thousands).
bool listEntries(std::vector<std::string>& out, const std::string& dir, Entries& entries, const std::string& ext,
                 bool quiet = false) {
    out.clear();
    std::string& said = entries.said;
    said.clear();
    if (!quiet) said.append("Scanning ").append(dir).append("(").append(std::to_string(entries.count)).append(")\n");
    for (const Entries::Entry& entry : entries.list) {
        if (entry.name == KeepFileName) continue;
        if (!ext.empty()) {
            if (!quiet) {
                said += std::to_string(entry.dot);
                said += ' ';
                said.append(entry.name, entry.dot < 0 ? 0 : static_cast<size_t>(entry.dot) + 1);
                said += '\n';
            }
            if (ext != entry.kind) continue;
        }
        out.push_back(entry.name);
        if (!quiet) said.append(entry.name).append("\n");
    }
    if (!said.empty()) log(said);
    return entries.count >= 0;
}

// The music named by a step file's "#MUSIC:" when the folder holds a file
// of that name that the decoder takes (its exact name, else the same name
// in another case); empty otherwise. A name with a path in it is not
// looked for: the music is the folder's own.
std::string namedMusic(const std::string& tag, const Entries& entries) {
    if (tag.empty() || tag.find('/') != std::string::npos || tag.find('\\') != std::string::npos) return "";
    const size_t dot = tag.rfind('.');
    const std::string kind = dot == std::string::npos ? "" : lowerCase(tag.substr(dot + 1));
    if (kind != "ogg" && kind != "mp3") return "";
    for (const Entries::Entry& entry : entries.list) {
        if (entry.name == tag) return entry.name;
    }
    const std::string wanted = lowerCase(tag);
    for (const Entries::Entry& entry : entries.list) {
        if (lowerCase(entry.name) == wanted) return entry.name;
    }
    return "";
}

}  // namespace

bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext) {
    Entries entries = readEntries(dir);
    return listEntries(out, dir, entries, ext);
}

std::string stepFileKindOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return "";
    const std::string kind = lowerCase(path.substr(dot + 1));
    for (const char* each : StepFileKinds) {
        if (kind == each) return kind;
    }
    return "";
}

SongProblem readSongFolder(SongInfo& song, const std::string& folder, bool headerOnly,
                           std::string* stepFile) {
    song.folder = folder;
    song.clearCharts();
    // A step file lacking a key must not inherit the song read before it.
    song.title.clear();
    song.subtitle.clear();
    song.artist.clear();
    song.titleTranslit.clear();
    song.subtitleTranslit.clear();
    song.artistTranslit.clear();
    song.musicTag.clear();
    song.bannerTag.clear();
    song.offsetSeconds = 0;
    song.gap = 0;
    song.bpm = 0;
    song.musicPath.clear();
    // The folder is read once; each listing below logs as if read anew.
    Entries entries = readEntries(folder);
    std::vector<std::string> files;
    std::string kind;
    for (const char* each : StepFileKinds) {
        kind = each;
        // The DWI listing logs as it always has; the newer kinds are looked
        // for quietly, or a mix's scan would log every folder's names twice
        // more. A folder that cannot be read says so at once.
        const bool quiet = kind != "dwi" && entries.count >= 0;
        if (!listEntries(files, folder, entries, each, quiet)) {
            return isFolder(folder) ? SongProblem::FolderUnreadable : SongProblem::NotAFolder;
        }
        if (!files.empty()) break;
    }
    if (files.empty()) return SongProblem::NoStepFile;
    if (files.size() > 1) return SongProblem::SeveralStepFiles;
    const std::string stepPath = folder + "/" + files[0];
    if (stepFile) *stepFile = stepPath;
    listEntries(files, folder, entries, "ogg");
    if (files.empty()) listEntries(files, folder, entries, "mp3");
    if (!files.empty()) song.musicPath = folder + "/" + files[0];
    FileRefusal refusal = FileRefusal::None;
    if (kind == "dwi") {
        if (files.empty()) return SongProblem::NoMusic;
        readDwi(song, stepPath, headerOnly, &refusal);
    } else {
        if (readSimfile(song, stepPath, headerOnly, &refusal)) {
            const std::string named = namedMusic(song.musicTag, entries);
            if (!named.empty()) song.musicPath = folder + "/" + named;
            if (song.musicPath.empty()) return SongProblem::NoMusic;
        }
    }
    switch (refusal) {
    case FileRefusal::None: break;
    case FileRefusal::Unopenable: return SongProblem::StepFileUnreadable;
    case FileRefusal::NotRegular: return SongProblem::StepFileNotRegular;
    case FileRefusal::TooLarge: return SongProblem::StepFileTooLarge;
    case FileRefusal::Empty: return SongProblem::StepFileEmpty;
    }
    // Only a music file that opens without waiting may reach the decoder:
    // a fifo there would hang the loading screen.
    // A music file that cannot be opened is left out as a step file is.
    switch (musicFileRefusal(song.musicPath)) {
    case FileRefusal::NotRegular: return SongProblem::MusicNotRegular;
    case FileRefusal::Unopenable: return SongProblem::MusicUnreadable;
    default: break;
    }
    if (!isValidTempo(song.bpm)) return SongProblem::InvalidTempo;
    return SongProblem::None;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string problemInBrief(SongProblem problem, const std::string& name) {
    switch (problem) {
    case SongProblem::None: break;
    case SongProblem::NotAFolder: return "'" + name + "' is not a folder";
    case SongProblem::FolderUnreadable: return "'" + name + "' cannot be read";
    case SongProblem::NoStepFile: return "no step file in '" + name + "'";
    case SongProblem::SeveralStepFiles: return "several step files in '" + name + "'";
    case SongProblem::NoMusic: return "no music file in '" + name + "'";
    case SongProblem::StepFileUnreadable: return "the step file in '" + name + "' cannot be read";
    case SongProblem::InvalidTempo: return "no usable tempo in '" + name + "'";
    case SongProblem::StepFileNotRegular: return "the step file in '" + name + "' is not a regular file";
    case SongProblem::StepFileTooLarge: return "the step file in '" + name + "' is larger than 4 MB";
    case SongProblem::StepFileEmpty: return "the step file in '" + name + "' is empty";
    case SongProblem::MusicNotRegular: return "the music in '" + name + "' is not a regular file";
    case SongProblem::MusicUnreadable: return "the music in '" + name + "' cannot be read";
    }
    return "";
}

std::string problemLine(SongProblem problem, const std::string& folder, const std::string& stepFile,
                        const std::string& musicPath) {
    switch (problem) {
    case SongProblem::None: break;
    case SongProblem::NotAFolder: return "unable to find the directory:" + folder;
    case SongProblem::FolderUnreadable: return "unable to read the directory:" + folder;
    case SongProblem::NoStepFile: return "no step file in the directory:" + folder;
    case SongProblem::SeveralStepFiles: return "Too many step files in the directory:" + folder;
    case SongProblem::NoMusic: return "unable to find music file in the directory:" + folder;
    case SongProblem::StepFileUnreadable: return "unable to read the step file:" + stepFile;
    case SongProblem::StepFileNotRegular:
        return fileNameOf(stepFile) + " is not a regular file in the directory:" + folder;
    case SongProblem::StepFileTooLarge: return "step file larger than 4 MB:" + stepFile;
    case SongProblem::StepFileEmpty: return "empty step file:" + stepFile;
    case SongProblem::MusicNotRegular:
        return fileNameOf(musicPath) + " is not a regular file in the directory:" + folder;
    case SongProblem::MusicUnreadable: return "unable to read the music file:" + musicPath;
    case SongProblem::InvalidTempo: return "invalid BPM in the step file:" + stepFile;
    }
    return "";
}

bool loadSong(SongInfo& song, const std::string& folder, bool headerOnly, SongProblem* problem) {
    std::string stepFile;
    const SongProblem found = readSongFolder(song, folder, headerOnly, &stepFile);
    if (problem) *problem = found;
    if (found == SongProblem::None) return true;
    log(problemLine(found, folder, stepFile, song.musicPath) + "\n");
    return false;
}

bool loadSongToPlay(SongInfo& song, const std::string& folder) {
    if (folder != song.folder) freeMusic(song);
    return loadSong(song, folder, false);
}

std::vector<std::string> whyNoMix(const std::string& songsFolder, bool listed) {
    struct stat info;
    const bool there = stat(songsFolder.c_str(), &info) == 0;
    if ((!there && (errno == ENOENT || errno == ENOTDIR)) || (there && !S_ISDIR(info.st_mode))) {
        return {"No songs folder at " + songsFolder + ":", "the game finds its songs in \"songs\"",
                "beside it, one folder per mix."};
    }
    if (!there || !listed) return {songsFolder + " cannot be read;", "run steplane-check for the details"};
    return {"No mix folders in " + songsFolder + ":", "one folder per mix goes in it,",
            "one folder per song in each mix."};
}

std::string musicProblemOf(const std::string& path) {
    int rate = 0, channels = 0;
    if (!devices().querySpec(&rate, &channels) || MusicStream::open(path)) return "";
    FILE* file = openStoredFile(path);
    if (!file) return "cannot be read";
    fclose(file);
    return "cannot be decoded";
}

std::vector<SongInfo> scanMix(const std::string& mixName) {
    const std::string mixFolder = "songs/" + mixName + "/";
    std::vector<std::string> entries;
    listDirectory(entries, mixFolder, "");
    std::vector<SongInfo> songs;
    // Room for every entry at once: growing would copy each song again.
    songs.reserve(entries.size());
    SongInfo record;
    for (const std::string& entry : entries) {
        if (loadSong(record, mixFolder + entry, true)) songs.push_back(record);
    }
    return songs;
}
