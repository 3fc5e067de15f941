#include "SongLibrary.h"

#include "DwiReader.h"
#include "MusicDecoder.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>

SongInfo SongToPlay;

namespace {

const char* const KeepFileName = "do_not_delete.txt";

int byteOrder(const dirent** a, const dirent** b) { return strcmp((*a)->d_name, (*b)->d_name); }

// A directory read once: its entry names in byte order, without "." and
// "..", and the count of all its entries as the listing logs it.
struct Entries {
    std::vector<std::string> names;
    int count = -1;  // -1 when the directory cannot be read
};

Entries readEntries(const std::string& dir) {
    Entries entries;
    dirent** found = nullptr;
    entries.count = scandir(dir.c_str(), &found, nullptr, byteOrder);
    for (int i = 0; i < entries.count; ++i) {
        const char* name = found[i]->d_name;
        if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0) entries.names.emplace_back(name);
        std::free(found[i]);
    }
    std::free(found);
    return entries;
}

// One listing of dir from entries read before, with its console lines.
bool listEntries(std::vector<std::string>& out, const std::string& dir, const Entries& entries,
                 const std::string& ext) {
    out.clear();
    logf("Scanning %s(%d)\n", dir.c_str(), entries.count);
    if (entries.count < 0) return false;
    for (const std::string& name : entries.names) {
        if (name == KeepFileName) continue;
        if (!ext.empty()) {
            const size_t dot = name.rfind('.');
            const char* after = dot == std::string::npos ? name.c_str() : name.c_str() + dot + 1;
            logf("%d %s\n", dot == std::string::npos ? -1 : static_cast<int>(dot), after);
            if (ext != after) continue;
        }
        out.push_back(name);
        log(name + "\n");
    }
    return true;
}

}  // namespace

bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext) {
    return listEntries(out, dir, readEntries(dir), ext);
}

SongProblem readSongFolder(SongInfo& song, const std::string& folder, bool headerOnly,
                           std::string* stepFile) {
    if (folder != song.folder) freeMusic(song);
    song.folder = folder;
    song.clearCharts();
    // A step file lacking a key must not inherit the song read before it.
    song.title.clear();
    song.artist.clear();
    song.gap = 0;
    song.bpm = 0;
    song.musicPath.clear();
    // The folder is read once; each listing below logs as if read anew.
    const Entries entries = readEntries(folder);
    std::vector<std::string> files;
    if (!listEntries(files, folder, entries, "dwi")) return SongProblem::FolderUnreadable;
    if (files.empty()) return SongProblem::NoStepFile;
    if (files.size() > 1) return SongProblem::SeveralStepFiles;
    const std::string stepPath = folder + "/" + files[0];
    if (stepFile) *stepFile = stepPath;
    listEntries(files, folder, entries, "ogg");
    if (files.empty()) listEntries(files, folder, entries, "mp3");
    if (files.empty()) return SongProblem::NoMusic;
    song.musicPath = folder + "/" + files[0];
    if (!readDwi(song, stepPath, headerOnly)) return SongProblem::StepFileUnreadable;
    if (!isValidTempo(song.bpm)) return SongProblem::InvalidTempo;
    return SongProblem::None;
}

bool loadSong(SongInfo& song, const std::string& folder, bool headerOnly) {
    std::string stepFile;
    switch (readSongFolder(song, folder, headerOnly, &stepFile)) {
    case SongProblem::None: return true;
    case SongProblem::FolderUnreadable: log("unable to find the directory:" + folder + "\n"); break;
    case SongProblem::NoStepFile:
    case SongProblem::SeveralStepFiles: log("Too many DWI in the directory:" + folder + "\n"); break;
    case SongProblem::NoMusic: log("unable to find music file in the directory:" + folder + "\n"); break;
    case SongProblem::StepFileUnreadable: break;  // the reader says nothing either
    case SongProblem::InvalidTempo: log("invalid BPM in the step file:" + stepFile + "\n"); break;
    }
    return false;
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
