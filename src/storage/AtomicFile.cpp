#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FileStepHook Hook = nullptr;
FileCalls Calls = systemFileCalls();
constexpr size_t BlockSize = 4096;
// Past this many links a path is taken to lead round in a loop, as the kernel does.
constexpr int MaxLinkHops = 40;
// A set's marker: this line, then each temporary file's path and its
// file's path, each ended by a '\0'.
constexpr char MarkerHeader[] = "steplane replacing 1\n";
constexpr size_t MaxMarkerBytes = 65536;
constexpr char TemporarySuffix[] = ".tmp-";
constexpr size_t TemporaryLetters = 6;

// The hook's errno for this step, 0 when it may run.
int injected(FileStep step) { return Hook ? Hook(step) : 0; }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a replacement of path lands: path itself, or the file the symlink
// at path leads to through every link (which need not exist yet). 0, or
// the errno that stopped the search (ELOOP for links that lead round).
int landingOf(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat status;
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link);
        if (n < 0) return errno;
        if (n == 0 || static_cast<size_t>(n) >= sizeof link) return ENAMETOOLONG;
        const std::string to(link, static_cast<size_t>(n));
        target = to[0] == '/' ? to : folderOf(target) + "/" + to;
    }
    return ELOOP;
}

// The file a replacement of path writes; false, with problem in the game's
// words, when path is a link that may not be followed.
bool replaceableTarget(const std::string& path, std::string& target, std::string& problem) {
    const int error = landingOf(path, target);
    if (error != 0) {
        problem = fileProblem(error);
        return false;
    }
    // A device or fifo that a link leads to is the player's own: it is
    // neither written into nor replaced by a file.
    struct stat status;
    if (target != path && stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        problem = "it links to " + target + ", which is not a file";
        return false;
    }
    return true;
}

// name is one that writeTemporary gives the temporary files of path.
bool isTemporaryOf(const std::string& name, const std::string& path) {
    const std::string prefix = path + TemporarySuffix;
    if (name.size() != prefix.size() + TemporaryLetters || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool writeAll(int fd, std::string_view bytes, int& error) {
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
    case ELOOP: return "its links lead round in a loop";
    default: return std::strerror(error);
    }
}

namespace {

// Writes the source's bytes to a synced temporary file beside path with
// the old file's mode; its name in temporary. 0, or the errno of the
// failing step (the temporary file then removed).
int writeTemporary(const std::string& path, const ByteSource& source, std::string& temporary) {
    int error = 0;
    if ((error = injected(FileStep::Create)) != 0) return error;
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";  // TemporarySuffix and TemporaryLetters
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
    // An empty file still has its one write step.
    for (bool first = true;; first = false) {
        std::string_view part;
        if ((error = source(part)) != 0) return failRemoving(error, true);
        if (part.empty() && !first) break;
        if (!writeAll(fd, part, error)) return failRemoving(error, true);
        if (part.empty()) break;
    }
    if ((error = injected(FileStep::Sync)) != 0) return failRemoving(error, true);
    if (Calls.fsync(fd) != 0) return failRemoving(errno, true);
    if (close(fd) != 0) return failRemoving(errno, false);
    return 0;
}

// The source of bytes held whole.
ByteSource wholeBytes(const std::string& bytes) {
    return [&bytes, given = false](std::string_view& part) mutable {
        part = given ? std::string_view() : std::string_view(bytes);
        given = true;
        return 0;
    };
}

int writeTemporary(const std::string& path, const std::string& bytes, std::string& temporary) {
    return writeTemporary(path, wholeBytes(bytes), temporary);
}

// Syncs a folder, so that a rename in it reaches the card; a file system
// that cannot sync a folder has already done what it can.
void syncFolder(const std::string& folder) {
    if (injected(FileStep::SyncFolder) != 0) return;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        Calls.fsync(fd);
        close(fd);
    }
}

// Renames the temporary file over path; 0, or the errno (the temporary
// file then left as it is).
int renameInto(const std::string& temporary, const std::string& path) {
    int error = injected(FileStep::Rename);
    if (error == 0 && Calls.rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) return error;
    syncFolder(folderOf(path));
    return 0;
}

// renameInto, the temporary file removed when it fails.
int renameOver(const std::string& temporary, const std::string& path) {
    const int error = renameInto(temporary, path);
    if (error != 0) unlink(temporary.c_str());
    return error;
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
    return replaceFileFrom(path, wholeBytes(bytes), problem);
}

bool replaceFileFrom(const std::string& path, const ByteSource& source, std::string* problem) {
    std::string target, why;
    if (!replaceableTarget(path, target, why)) {
        if (problem) *problem = why;
        return false;
    }
    std::string temporary;
    int error = writeTemporary(target, source, temporary);
    if (error == 0) error = renameOver(temporary, target);
    if (error == 0) return true;
    if (problem) *problem = fileProblem(error);
    return false;
}

namespace {

// One file of a set: its temporary file renamed over target, or target
// removed when there is no temporary file.
struct Landing {
    std::string temporary;
    std::string target;
};

std::string markerBytes(const std::vector<Landing>& set) {
    std::string bytes = MarkerHeader;
    for (const Landing& each : set) {
        bytes += each.temporary;
        bytes += '\0';
        bytes += each.target;
        bytes += '\0';
    }
    return bytes;
}

bool parseMarker(const std::string& bytes, std::vector<Landing>& set) {
    const size_t header = sizeof MarkerHeader - 1;
    if (bytes.compare(0, header, MarkerHeader) != 0) return false;
    for (size_t at = header; at < bytes.size();) {
        const size_t first = bytes.find('\0', at);
        const size_t second = first == std::string::npos ? first : bytes.find('\0', first + 1);
        if (second == std::string::npos) return false;
        set.push_back({bytes.substr(at, first - at), bytes.substr(first + 1, second - first - 1)});
        at = second + 1;
    }
    return !set.empty();
}

// Replaces the marker at pending whole: 0, or the errno.
int writeMarker(const std::string& pending, const std::vector<Landing>& set) {
    std::string temporary;
    int error = writeTemporary(pending, markerBytes(set), temporary);
    if (error == 0) error = renameOver(temporary, pending);
    return error;
}

void removeMarker(const std::string& pending) {
    if (injected(FileStep::Remove) != 0) return;
    unlink(pending.c_str());
    syncFolder(folderOf(pending));
}

// Carries out every landing of the set in turn: 0, or the errno of the
// first that failed (its index in failedAt).
int carryOut(const std::vector<Landing>& set, size_t& failedAt) {
    for (size_t i = 0; i < set.size(); ++i) {
        int error = 0;
        if (!set[i].temporary.empty()) {
            error = renameInto(set[i].temporary, set[i].target);
        } else if (unlink(set[i].target.c_str()) != 0 && errno != ENOENT) {
            error = errno;
        } else {
            syncFolder(folderOf(set[i].target));
        }
        if (error != 0) {
            failedAt = i;
            return error;
        }
    }
    return 0;
}

}  // namespace

bool replaceFiles(const std::vector<FileReplacement>& files, const std::string& pending,
                  PairFailure* failure) {
    auto fail = [&](size_t index, const std::string& problem) {
        if (failure) {
            failure->path = files[index].path;
            failure->problem = problem;
        }
        return false;
    };
    const size_t count = files.size();
    std::vector<Landing> set(count);
    for (size_t i = 0; i < count; ++i) {
        std::string why;
        if (!replaceableTarget(files[i].path, set[i].target, why)) return fail(i, why);
    }
    // The old bytes first: they are what a failed rename puts back.
    std::vector<std::string> old(count);
    std::vector<bool> existed(count);
    for (size_t i = 0; i < count; ++i) existed[i] = readOld(set[i].target, old[i]);
    auto removeTemporaries = [&](size_t from) {
        for (size_t j = from; j < count; ++j) {
            if (!set[j].temporary.empty()) unlink(set[j].temporary.c_str());
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const int error = writeTemporary(set[i].target, files[i].bytes, set[i].temporary);
        if (error == 0) continue;
        removeTemporaries(0);
        return fail(i, fileProblem(error));
    }
    // The marker belongs to the set as a whole: its failure is the first file's.
    if (const int error = writeMarker(pending, set); error != 0) {
        removeTemporaries(0);
        return fail(0, fileProblem(error));
    }
    size_t failedAt = 0;
    const int error = carryOut(set, failedAt);
    if (error == 0) {
        removeMarker(pending);
        return true;
    }
    // The files already renamed get their old bytes back, so the set never
    // disagrees: the marker names the undoing before any of it is done. A
    // crash before that carries the set through; one after it undoes it.
    std::vector<Landing> undo(failedAt);
    bool ready = true;
    for (size_t j = 0; j < failedAt && ready; ++j) {
        undo[j].target = set[j].target;
        if (existed[j]) ready = writeTemporary(set[j].target, old[j], undo[j].temporary) == 0;
    }
    ready = ready && (failedAt == 0 || writeMarker(pending, undo) == 0);
    size_t stuck = failedAt;
    if (ready) {
        removeTemporaries(failedAt);
        if (carryOut(undo, stuck) == 0) {
            removeMarker(pending);
            stuck = failedAt;
        }
    } else {
        // The marker still names the set: the next start carries it through.
        for (const Landing& each : undo) {
            if (!each.temporary.empty()) unlink(each.temporary.c_str());
        }
        stuck = 0;
    }
    if (failure) {
        for (size_t j = stuck; j < failedAt; ++j) failure->notRestored.push_back(files[j].path);
    }
    return fail(failedAt, fileProblem(error));
}

PendingSet finishReplacements(const std::string& pending, const std::vector<std::string>& expected) {
    struct stat status;
    if (lstat(pending.c_str(), &status) != 0) return PendingSet::None;
    // Something else in the marker's place is not ours to remove.
    if (!S_ISREG(status.st_mode)) return PendingSet::Discarded;
    std::vector<std::string> targets;
    for (const std::string& path : expected) {
        std::string target;
        if (landingOf(path, target) == 0) targets.push_back(target);
    }
    std::string bytes;
    std::vector<Landing> set;
    bool ours = status.st_size <= static_cast<off_t>(MaxMarkerBytes) && readOld(pending, bytes) &&
                parseMarker(bytes, set);
    for (const Landing& each : set) {
        ours = ours && std::find(targets.begin(), targets.end(), each.target) != targets.end() &&
               (each.temporary.empty() || isTemporaryOf(each.temporary, each.target));
    }
    if (!ours) {
        unlink(pending.c_str());
        syncFolder(folderOf(pending));
        return PendingSet::Discarded;
    }
    // A temporary file that is gone was renamed before the crash.
    std::vector<Landing> left;
    for (const Landing& each : set) {
        struct stat temporary;
        if (each.temporary.empty() ||
            (lstat(each.temporary.c_str(), &temporary) == 0 && S_ISREG(temporary.st_mode))) {
            left.push_back(each);
        }
    }
    size_t failedAt = 0;
    if (carryOut(left, failedAt) != 0) return PendingSet::Failed;
    removeMarker(pending);
    return PendingSet::Finished;
}

size_t removeLeftoverTemporaries(const std::vector<std::string>& paths) {
    // Beside each file, and beside the file a link in its place leads to.
    std::vector<std::string> owners;
    for (const std::string& path : paths) {
        owners.push_back(path);
        std::string target;
        if (landingOf(path, target) == 0 && target != path) owners.push_back(target);
    }
    size_t removed = 0;
    for (const std::string& owner : owners) {
        const std::string folder = folderOf(owner);
        const size_t slash = owner.rfind('/');
        const std::string name = slash == std::string::npos ? owner : owner.substr(slash + 1);
        DIR* listing = opendir(folder.c_str());
        if (!listing) continue;
        std::vector<std::string> found;
        while (const dirent* entry = readdir(listing)) {
            if (isTemporaryOf(entry->d_name, name)) found.push_back(folder + "/" + entry->d_name);
        }
        closedir(listing);
        for (const std::string& path : found) {
            struct stat status;
            if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && unlink(path.c_str()) == 0) {
                ++removed;
            }
        }
    }
    return removed;
}
