#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FileStepHook Hook = nullptr;
FileCalls Calls = systemFileCalls();
constexpr size_t BlockSize = 4096;

// The hook's errno for this step, 0 when it may run.
int injected(FileStep step) { return Hook ? Hook(step) : 0; }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes, int& error) {
    size_t done = 0;
    // One block at a time, so that an injected fault can land inside the file.
    while (done < bytes.size() || (done == 0 && bytes.empty())) {
        if ((error = injected(FileStep::Write)) != 0) return false;
        if (bytes.empty()) return true;
        const size_t block = std::min(BlockSize, bytes.size() - done);
        const ssize_t n = Calls.write(fd, bytes.data() + done, block);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void setFileStepHook(FileStepHook hook) { Hook = hook; }

FileCalls systemFileCalls() { return {::write, ::fsync, ::rename}; }

void setFileCalls(const FileCalls& calls) { Calls = calls; }

std::string fileProblem(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "no space left on the card";
    case EROFS: return "the card is read-only";
    case EACCES:
    case EPERM: return "the folder may not be written";
    case ENOENT:
    case ENOTDIR: return "the folder is missing";
    case EIO: return "the card could not be written";
    case EISDIR: return "a folder stands in its place";
    default: return std::strerror(error);
    }
}

namespace {

// Writes bytes to a synced temporary file beside path with the old file's
// mode; its name in temporary. 0, or the errno of the failing step (the
// temporary file then removed).
int writeTemporary(const std::string& path, const std::string& bytes, std::string& temporary) {
    int error = 0;
    if ((error = injected(FileStep::Create)) != 0) return error;
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its '\0'
    const int fd = mkstemp(name.data());
    if (fd < 0) return errno;
    temporary = name.data();
    auto failRemoving = [&](int why, bool open) {
        if (open) close(fd);
        unlink(temporary.c_str());
        temporary.clear();
        return why;
    };
    // mkstemp makes the file private; the new one gets the old one's mode,
    // or what a plain fopen would have given it.
    struct stat old {};
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        // A folder in the file's place would be replaced by the rename below.
        if (S_ISDIR(old.st_mode)) return failRemoving(EISDIR, true);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return failRemoving(errno, true);
    if (!writeAll(fd, bytes, error)) return failRemoving(error, true);
    if ((error = injected(FileStep::Sync)) != 0) return failRemoving(error, true);
    if (Calls.fsync(fd) != 0) return failRemoving(errno, true);
    if (close(fd) != 0) return failRemoving(errno, false);
    return 0;
}

// Renames the temporary file over path; 0, or the errno (the temporary
// file then removed).
int renameOver(const std::string& temporary, const std::string& path) {
    int error = injected(FileStep::Rename);
    if (error == 0 && Calls.rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the card with the folder's own sync; a
    // file system that cannot sync a folder has already done what it can.
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        Calls.fsync(folder);
        close(folder);
    }
    return 0;
}

// The whole of a small file; false when there is none to read.
bool readOld(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat status;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    bytes.clear();
    char block[4096];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

}  // namespace

FILE* openStoredFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // A regular file: its reads may wait for the card, as they should.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string* problem) {
    std::string temporary;
    int error = writeTemporary(path, bytes, temporary);
    if (error == 0) error = renameOver(temporary, path);
    if (error == 0) return true;
    if (problem) *problem = fileProblem(error);
    return false;
}

bool replaceFiles(const std::vector<FileReplacement>& files, PairFailure* failure) {
    // The old bytes first: they are what a failed rename puts back.
    std::vector<std::string> old(files.size());
    std::vector<bool> existed(files.size());
    for (size_t i = 0; i < files.size(); ++i) existed[i] = readOld(files[i].path, old[i]);
    auto fail = [&](size_t index, int error) {
        if (failure) {
            failure->path = files[index].path;
            failure->problem = fileProblem(error);
        }
        return false;
    };
    std::vector<std::string> temporary(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const int error = writeTemporary(files[i].path, files[i].bytes, temporary[i]);
        if (error == 0) continue;
        for (size_t j = 0; j < i; ++j) unlink(temporary[j].c_str());
        return fail(i, error);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const int error = renameOver(temporary[i], files[i].path);
        if (error == 0) continue;
        for (size_t j = i + 1; j < files.size(); ++j) unlink(temporary[j].c_str());
        // The files already replaced get their old bytes back, so the set never disagrees.
        for (size_t j = 0; j < i; ++j) {
            const bool back = existed[j] ? replaceFile(files[j].path, old[j]) : unlink(files[j].path.c_str()) == 0;
            if (!back && failure) failure->notRestored.push_back(files[j].path);
        }
        return fail(i, error);
    }
    return true;
}
