// The system calls a stored file's replacement makes, in their order: the
// new bytes written and synced to the temporary file, renamed over the old
// one, and the folder synced so that the rename itself reaches the card.
#include "storage/AtomicFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Calls;

// "temporary" or "folder" for an open descriptor, and the file name otherwise.
std::string whatIs(int fd) {
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return "folder";
    char link[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    const std::string path = n > 0 ? std::string(link, static_cast<size_t>(n)) : "";
    const size_t tmp = path.rfind(".tmp-");
    return tmp == std::string::npos ? path : "temporary " + path.substr(path.rfind('/') + 1, tmp - path.rfind('/') - 1);
}

void note(const std::string& call) {
    // Blocks written one after another are one write.
    if (Calls.empty() || Calls.back() != call) Calls.push_back(call);
}

ssize_t recordedWrite(int fd, const void* bytes, size_t count) {
    note("write " + whatIs(fd));
    return ::write(fd, bytes, count);
}
int recordedSync(int fd) {
    note("fsync " + whatIs(fd));
    return ::fsync(fd);
}
int recordedRename(const char* from, const char* to) {
    const std::string name(from);
    note("rename " + name.substr(0, name.rfind(".tmp-")) + " over " + to);
    return ::rename(from, to);
}

class AtomicFileTest : public testing::Test {
protected:
    AtomicFileTest() {
        Calls.clear();
        setFileCalls({recordedWrite, recordedSync, recordedRename});
    }
    ~AtomicFileTest() override { setFileCalls(systemFileCalls()); }
    ScratchFolder folder;
};

TEST_F(AtomicFileTest, WriteSyncRenameThenSyncTheFolder) {
    makeFolder("res");
    writeFile("res/scores", "old");
    ASSERT_TRUE(replaceFile("res/scores", std::string(10000, 'n')));
    EXPECT_EQ(Calls, (std::vector<std::string>{"write temporary scores", "fsync temporary scores",
                                               "rename res/scores over res/scores", "fsync folder"}));
    EXPECT_EQ(readFile("res/scores"), std::string(10000, 'n'));
}

// The marker that names the pair reaches the card after both temporary
// files and before either rename, so a start after a crash can finish it.
TEST_F(AtomicFileTest, FilesReplacedTogetherAreAllSyncedAndNamedBeforeAnyIsRenamed) {
    makeFolder("res");
    ASSERT_TRUE(replaceFiles({{"res/a", "A"}, {"res/b", "B"}}, "res/pair"));
    EXPECT_EQ(Calls, (std::vector<std::string>{"write temporary a", "fsync temporary a", "write temporary b",
                                               "fsync temporary b", "write temporary pair", "fsync temporary pair",
                                               "rename res/pair over res/pair", "fsync folder",
                                               "rename res/a over res/a", "fsync folder", "rename res/b over res/b",
                                               "fsync folder"}));
}

}  // namespace
