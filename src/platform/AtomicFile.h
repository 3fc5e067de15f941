// Replacing a stored file whole or not at all: the new bytes go to a
// temporary file beside it, are synced, and are renamed over the old one.
// Everything the game and its tools keep on the card is written this way.
#pragma once

#include <cstdio>
#include <sys/types.h>
#include <string>
#include <vector>

// The steps of a replacement, in order, as the fault hook sees them.
enum class FileStep { Create, Write, Sync, Rename };

// Writes bytes to path through a temporary file in the same folder, then
// renames it over path; on any failure the old file stays as it was, the
// temporary file is removed and problem (when given) says why in the
// game's words ("no space left on the card"). The old file's permissions
// carry over to the new one.
bool replaceFile(const std::string& path, const std::string& bytes, std::string* problem = nullptr);

// Files replaced together: all or none.
struct FileReplacement {
    std::string path;
    std::string bytes;
};
struct PairFailure {
    std::string path;     // the file whose step failed
    std::string problem;  // in the game's words
    std::vector<std::string> notRestored;  // replaced ones whose old bytes could not be put back
};

// Writes every file's temporary file first (a failure there leaves every
// old file as it was), then renames them in turn; when a rename fails, the
// files already renamed get their old bytes back (or are removed again
// when they were new). False with failure (when given) filled in.
bool replaceFiles(const std::vector<FileReplacement>& files, PairFailure* failure = nullptr);

// Opens a stored file (or any file of res/) for reading without ever
// waiting on it: nullptr, errno ENOENT when there is none and EINVAL when
// a fifo, device or folder stands in its place, which a plain fopen would
// wait on or read as nothing. The caller closes the stream.
FILE* openStoredFile(const std::string& path);

// The game's words for a failing file call's errno.
std::string fileProblem(int error);

// Tests only: called before every step of every replacement (Write once
// per block of at most 4 KiB); a non-zero return is the errno with which
// that step then fails. nullptr (the default) lets every step run.
using FileStepHook = int (*)(FileStep step);
void setFileStepHook(FileStepHook hook);

// Tests only: the system calls a replacement makes to write, sync and
// rename, so that a test can record their order; the real ones by default.
struct FileCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
FileCalls systemFileCalls();
void setFileCalls(const FileCalls& calls);
