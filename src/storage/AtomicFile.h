// Replacing a stored file whole or not at all: the new bytes go to a
// temporary file beside it, are synced, and are renamed over the old one.
// Everything the game and its tools keep on the card is written this way.
#pragma once

#include <cstdio>
#include <functional>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

// The steps of a replacement, in order, as the fault hook sees them:
// SyncFolder after each rename, Remove before a set's marker goes.
enum class FileStep { Create, Write, Sync, Rename, SyncFolder, Remove };

// Writes bytes to path through a temporary file in the same folder, then
// renames it over path; on any failure the old file stays as it was, the
// temporary file is removed and problem (when given) says why in the
// game's words ("no space left on the card"). The old file's permissions
// carry over to the new one. A symlink at path is kept: the file it leads
// to is replaced (its temporary file beside it), and a link that leads to
// something other than a regular file, or round in a loop, is refused.
bool replaceFile(const std::string& path, const std::string& bytes, std::string* problem = nullptr);

// Hands a replacement its bytes a part at a time: sets part to the next
// bytes (valid until the next call; empty at the end). 0, or the errno
// with which the replacement then fails, the old file kept.
using ByteSource = std::function<int(std::string_view& part)>;
// replaceFile with bytes too many to hold at once.
bool replaceFileFrom(const std::string& path, const ByteSource& source, std::string* problem = nullptr);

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
// old file as it was) and then the marker at pending, which names each
// temporary file and the file it replaces; renames them in turn and
// removes the marker. A crash at any moment leaves either no marker (the
// old files stand) or one that finishReplacements carries through at the
// next start. When a rename fails, the files already renamed get their old
// bytes back (or are removed again when they were new), the marker naming
// that undoing first. False with failure (when given) filled in.
bool replaceFiles(const std::vector<FileReplacement>& files, const std::string& pending,
                  PairFailure* failure = nullptr);

// What a start found of a set of replacements that a crash interrupted.
enum class PendingSet {
    None,       // no marker: nothing was interrupted
    Finished,   // every file of the set now holds what the marker says
    Discarded,  // the marker was none of ours, or named other files: removed, the files untouched
    Failed,     // a rename failed again: the marker stays for the next start
};
// Carries through the set whose marker is at pending: every temporary file
// it names that is still there is renamed over its file, every file it
// names without one is removed, then the marker goes. Only the files of
// expected (or those their links lead to) are ever touched. Call it before
// any of them is read, and before removeLeftoverTemporaries.
PendingSet finishReplacements(const std::string& pending, const std::vector<std::string>& expected);

// Removes the temporary files of replaceFile's own naming ("<name>.tmp-"
// and six letters or digits) that a crash left beside each of paths, or
// beside the file a link there leads to; nothing else. The count removed.
size_t removeLeftoverTemporaries(const std::vector<std::string>& paths);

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
