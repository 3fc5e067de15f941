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

}  // namespace

bool listDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& ext) {
    out.clear();
    dirent** entries = nullptr;
    const int count = scandir(dir.c_str(), &entries, nullptr, byteOrder);
    logf("Scanning %s(%d)\n", dir.c_str(), count);
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const std::string name = entries[i]->d_name;
        std::free(entries[i]);
        if (name == "." || name == ".." || name == KeepFileName) continue;
        if (!ext.empty()) {
            const size_t dot = name.rfind('.');
            const std::string after = dot == std::string::npos ? name : name.substr(dot + 1);
            logf("%d %s\n", dot == std::string::npos ? -1 : static_cast<int>(dot), after.c_str());
            if (after != ext) continue;
        }
        out.push_back(name);
        log(name + "\n");
    }
    std::free(entries);
    return true;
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
    std::vector<std::string> files;
    if (!listDirectory(files, folder, "dwi")) return SongProblem::FolderUnreadable;
    if (files.empty()) return SongProblem::NoStepFile;
    if (files.size() > 1) return SongProblem::SeveralStepFiles;
    const std::string stepPath = folder + "/" + files[0];
    if (stepFile) *stepFile = stepPath;
    listDirectory(files, folder, "ogg");
    if (files.empty()) listDirectory(files, folder, "mp3");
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
    SongInfo record;
    for (const std::string& entry : entries) {
        if (loadSong(record, mixFolder + entry, true)) songs.push_back(record);
    }
    return songs;
}
