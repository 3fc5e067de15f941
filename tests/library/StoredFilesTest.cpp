// Every file the game and its tools keep on the card is replaced whole: a
// process killed at any moment of a save, a full card or a folder that may
// not be written leaves the old file as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>

#include "framework/CommandRecord.h"
#include "framework/StandardMaps.h"
#include "library/Options.h"
#include "library/Scores.h"
#include "library/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

struct StoredFile {
    const char* path;
    // Saves one of two different contents, by generation's parity; false when it failed.
    std::function<bool(int generation)> save;
};

std::vector<StoredFile> storedFiles() {
    return {
        {OptionsPath,
         [](int generation) {
             channelVolume(generation % 2 ? 40 : 100);
             return writeOptions();
         }},
        {SettingsPath, [](int generation) { return writeAudioOffset(generation % 2 ? 12 : -250); }},
        {ScoresPath,
         [](int generation) {
             ScoreBook book;
             // Large enough that a save takes several blocks.
             for (int song = 0; song < 300 + 50 * (generation % 2); ++song) {
                 book.noteFinished("Mix/Song " + std::to_string(song), 1, FinishedGame{song, Grade::D, false, true});
             }
             return book.save();
         }},
        {"./res/commandsgp2x",
         [](int generation) {
             return writeCommandsFile("./res/commandsgp2x", generation % 2 ? gameCommands() : menuCommands());
         }},
        {"./res/commandsmenugp2x",
         [](int generation) {
             return writeCommandsFile("./res/commandsmenugp2x", generation % 2 ? menuCommands() : gameCommands());
         }},
    };
}

// Names in res/ other than the stored files themselves: left-over temporary files.
std::vector<std::string> strayFiles() {
    std::vector<std::string> stray;
    DIR* folder = opendir("res");
    if (!folder) return stray;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.find(".tmp-") != std::string::npos) stray.push_back(name);
    }
    closedir(folder);
    return stray;
}

void removeStrayFiles() {
    for (const std::string& name : strayFiles()) std::remove(("res/" + name).c_str());
}

// The hook of a child process: killed at the chosen step of its saves.
int StepsBeforeKill = 0;
int killAtStep(FileStep) {
    if (StepsBeforeKill-- == 0) raise(SIGKILL);
    return 0;
}

FileStep FailingStep = FileStep::Write;
int FailingError = ENOSPC;
int failStep(FileStep step) { return step == FailingStep ? FailingError : 0; }

class StoredFilesTest : public testing::Test {
protected:
    StoredFilesTest() { makeFolder("res"); }
    ~StoredFilesTest() override {
        setFileStepHook(nullptr);
        AudioOffsetMs = 0;
    }
    ScratchFolder folder;
    SimulatedDevices machine;  // an open mixer, so that the options are written
};

TEST_F(StoredFilesTest, AProcessKilledAtAnyMomentOfASaveLeavesTheOldFileOrTheNewOne) {
    std::mt19937 random(24);  // the same schedule every run
    for (const StoredFile& file : storedFiles()) {
        SCOPED_TRACE(file.path);
        std::string contents[2];
        for (int g : {1, 0}) {
            capturedOutput([&] { ASSERT_TRUE(file.save(g)); });
            contents[g] = readFile(file.path);
        }
        ASSERT_NE(contents[0], contents[1]);
        int intact = 0;
        for (int attempt = 0; attempt < 120; ++attempt) {
            // Half the tries die at a chosen step of a save (every step of the
            // first few saves in turn), half after a random stretch of work.
            const bool atStep = attempt % 2 == 0;
            const int steps = attempt / 2;
            const long spins = std::uniform_int_distribution<long>(0, 400000)(random);
            fflush(stdout);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!freopen("/dev/null", "w", stdout)) _exit(3);
                if (atStep) {
                    StepsBeforeKill = steps;
                    setFileStepHook(killAtStep);
                }
                for (int g = 0;; ++g) file.save(g);
            }
            if (!atStep) {
                for (volatile long k = 0; k < spins; k = k + 1) {
                }
                kill(child, SIGKILL);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            const std::string now = readFile(file.path);
            const bool whole = now == contents[0] || now == contents[1];
            EXPECT_TRUE(whole) << "attempt " << attempt << ": " << now.size() << " bytes";
            intact += whole;
            removeStrayFiles();
        }
        EXPECT_EQ(intact, 120);
    }
}

TEST_F(StoredFilesTest, AFailedSaveKeepsTheOldFileRemovesItsTemporaryOneAndSaysWhy) {
    const struct {
        FileStep step;
        int error;
        const char* words;
    } failures[] = {
        {FileStep::Create, EROFS, "the card is read-only"},
        {FileStep::Write, ENOSPC, "no space left on the card"},
        {FileStep::Sync, EIO, "the card could not be written"},
        {FileStep::Rename, ENOSPC, "no space left on the card"},
    };
    for (const StoredFile& file : storedFiles()) {
        capturedOutput([&] { ASSERT_TRUE(file.save(0)); });
        const std::string old = readFile(file.path);
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(file.path) + " failing with " + failure.words);
            FailingStep = failure.step;
            FailingError = failure.error;
            setFileStepHook(failStep);
            const std::string said = capturedOutput([&] { EXPECT_FALSE(file.save(1)); });
            setFileStepHook(nullptr);
            // The volume names the folder the player can mend.
            const bool volume = std::string(file.path) == OptionsPath && failure.error == EROFS;
            EXPECT_NE(said.find(std::string(": ") + (volume ? "res/ is read-only" : failure.words) + "\n"),
                      std::string::npos)
                << said;
            EXPECT_EQ(said.find("vol="), std::string::npos) << said;
            EXPECT_EQ(readFile(file.path), old);
            EXPECT_TRUE(strayFiles().empty()) << testing::PrintToString(strayFiles());
        }
    }
    // The words the results screen shows come with the scores' own line.
    FailingStep = FileStep::Write;
    FailingError = ENOSPC;
    setFileStepHook(failStep);
    std::string problem;
    const std::string said = capturedOutput([&] { EXPECT_FALSE(ScoreBook().save(&problem)); });
    EXPECT_EQ(said, "could not save the scores: no space left on the card\n");
    EXPECT_EQ(problem, "no space left on the card");
}

TEST_F(StoredFilesTest, AReadOnlyResFolderKeepsTheVolumeAndSaysSo) {
    capturedOutput([] {
        channelVolume(100);
        ASSERT_TRUE(writeOptions());
    });
    const std::string old = readFile(OptionsPath);
    channelVolume(40);
    // Root writes into any folder, so the refusal a read-only folder gives is injected.
    for (int error : {EROFS, EACCES, EPERM}) {
        FailingStep = FileStep::Create;
        FailingError = error;
        setFileStepHook(failStep);
        const std::string said = capturedOutput([] { EXPECT_FALSE(writeOptions()); });
        setFileStepHook(nullptr);
        EXPECT_EQ(said, "could not keep the volume: res/ is read-only\n") << error;
        EXPECT_EQ(readFile(OptionsPath), old);
    }
    if (geteuid() == 0) return;
    chmod("res", 0555);
    const std::string said = capturedOutput([] { EXPECT_FALSE(writeOptions()); });
    chmod("res", 0755);
    EXPECT_EQ(said, "could not keep the volume: res/ is read-only\n");
}

TEST_F(StoredFilesTest, OnlyAnOptionsFileOfOurOwnSetsTheVolume) {
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"wrong marker", std::string("\x01\x00\x01\x00\x20", 5)},
        {"wrong version", std::string("\xff\x00\x02\x00\x20", 5)},
        {"short", std::string("\xff\x00\x01\x00", 4)},
        {"long", std::string("\xff\x00\x01\x00\x20\x00", 6)},
        {"empty", ""},
        {"five bytes of text", "hello"},
    };
    for (const auto& each : refused) {
        writeFile(OptionsPath, each.bytes);
        channelVolume(77);
        const std::string said = capturedOutput([] { EXPECT_FALSE(readOptions()); });
        EXPECT_EQ(said, std::string(OptionsPath) + " is not an options file: default volume\n") << each.what;
        EXPECT_EQ(channelVolume(-1), 77) << each.what;
    }
    writeFile(OptionsPath, std::string("\xff\x00\x01\x00\x20", 5));
    EXPECT_EQ(capturedOutput([] { EXPECT_TRUE(readOptions()); }), "vol=32\n");
    EXPECT_EQ(channelVolume(-1), 32);
}

TEST_F(StoredFilesTest, AFifoInAStoredFilesPlaceIsNeverWaitedOnAndASaveReplacesIt) {
    // A plain fopen of a fifo waits for a writer: the game would never start.
    for (const StoredFile& file : storedFiles()) {
        SCOPED_TRACE(file.path);
        std::remove(file.path);
        ASSERT_EQ(mkfifo(file.path, 0644), 0);
        capturedOutput([] {
            readOptions();
            readSettings();
            ScoreBook().read(ScoresPath);
        });
        capturedOutput([&] { EXPECT_TRUE(file.save(0)); });
        struct stat info {};
        ASSERT_EQ(stat(file.path, &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
    }
    std::remove(OptionsPath);
    ASSERT_EQ(mkfifo(OptionsPath, 0644), 0);
    EXPECT_EQ(capturedOutput([] { EXPECT_FALSE(readOptions()); }),
              std::string(OptionsPath) + " is not an options file: default volume\n");
}

TEST_F(StoredFilesTest, AFolderThatMayNotBeWrittenKeepsTheFileAndTheFileKeepsItsMode) {
    writeFile("res/settings", "# mine\noffset=5\n");
    chmod("res/settings", 0640);
    capturedOutput([] { ASSERT_TRUE(writeAudioOffset(7)); });
    struct stat info {};
    ASSERT_EQ(stat("res/settings", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile("res/settings"), "# mine\noffset=7\n");

    // Root writes into any folder: for root the folder's refusal is injected
    // where the temporary file is made.
    const bool root = geteuid() == 0;
    if (root) {
        FailingStep = FileStep::Create;
        FailingError = EACCES;
        setFileStepHook(failStep);
    } else {
        chmod("res", 0555);
    }
    std::string problem;
    const std::string said = capturedOutput([&] { EXPECT_FALSE(writeSetting("speed", "2", &problem)); });
    setFileStepHook(nullptr);
    chmod("res", 0755);
    EXPECT_EQ(said, "could not save the settings: the folder may not be written\n");
    EXPECT_EQ(problem, "the folder may not be written");
    EXPECT_EQ(readFile("res/settings"), "# mine\noffset=7\n");
}

}  // namespace
