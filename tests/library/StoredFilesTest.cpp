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
#include <set>

#include "app/StoredFiles.h"
#include "framework/CommandRecord.h"
#include "framework/StandardMaps.h"
#include "library/Options.h"
#include "library/Scores.h"
#include "library/Settings.h"
#include "library/SongLibrary.h"
#include "storage/AtomicFile.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

// One stored file and the game's own way of saving it. The tests loop over these, so a new kind of
// stored file joins all the checks by being added to the list.
struct StoredFile {
    const char* path;
    // Saves one of two different contents, by generation's parity; false when it failed.
    std::function<bool(int generation)> save;
};

// Each save yields one content for even generations and another for odd ones, so a reader can tell
// which save a file came from. The two command files swap the same two maps.
std::vector<StoredFile> storedFiles() {
    return {
        {OptionsPath,
         [](int generation) {
             // writeOptions stores the volume the mixer has at that moment, so the volume is set
             // first.
             channelVolume(generation % 2 ? 40 : 100);
             return writeOptions();
         }},
        {SettingsPath, [](int generation) { return writeAudioOffset(generation % 2 ? 12 : -250); }},
        {ScoresPath,
         [](int generation) {
             // A fresh book each time makes the content depend on the generation alone: 300 songs
             // when it is even, 350 when it is odd.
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
    // No folder means nothing was left over, so the list is simply empty.
    if (!folder) return stray;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.find(".tmp-") != std::string::npos) stray.push_back(name);
    }
    closedir(folder);
    return stray;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

void removeStrayFiles() {
    // The names are collected before the first removal, so the folder is not changed while it is
    // being walked.
    for (const std::string& name : strayFiles()) std::remove(("res/" + name).c_str());
}

// The hook of a child process: killed at the chosen step of its saves.
int StepsBeforeKill = 0;
// Counts the steps down and dies when the count is at 0 on entry: with 0 the first step kills,
// with 2 two steps pass and the third kills. The signal cannot be caught, so no clean-up of the
// save runs.
int killAtStep(FileStep) {
    if (StepsBeforeKill-- == 0) raise(SIGKILL);
    return 0;
}

// failStep reads this and FailingError, so a test sets both before it installs the hook.
FileStep FailingStep = FileStep::Write;
int FailingError = ENOSPC;
// The answer is the error number the step is to fail with, and 0 lets the step go ahead.
int failStep(FileStep step) { return step == FailingStep ? FailingError : 0; }

int CountedSteps = 0;
int countStep(FileStep) {
    ++CountedSteps;
    return 0;
}

// The third rename of a pair's save (the menus' map, after the marker and
// the game's map) fails; the child is killed at its chosen step all the same.
int RenamesSeen = 0;
int failThirdRenameThenKill(FileStep step) {
    killAtStep(step);
    return step == FileStep::Rename && ++RenamesSeen == 3 ? ENOSPC : 0;
}

class StoredFilesTest : public testing::Test {
protected:
    StoredFilesTest() { makeFolder("res"); }
    ~StoredFilesTest() override {
        setFileStepHook(nullptr);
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
    // One failure for each stage of a save, from creating the temporary file to renaming it, with
    // the words the player must see for that error.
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
        // Generation 0 becomes the old file. The failing saves below try generation 1, whose
        // content differs, so a write that slipped through would show.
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
            // "vol=" is the line of a successful save, so it must not appear beside the failure.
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
    // An empty book is enough here, because the failure comes from the hook and not from what is
    // being saved.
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
    // The mixer now says 40 while the file holds 100, so a save that went through would change the
    // file.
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
    // Repeats the check with a folder that is really read-only. The mode is put back straight
    // after the save, so that files can be removed from the folder again.
    chmod("res", 0555);
    const std::string said = capturedOutput([] { EXPECT_FALSE(writeOptions()); });
    chmod("res", 0755);
    EXPECT_EQ(said, "could not keep the volume: res/ is read-only\n");
}

// A file counts when it has exactly five bytes with the right marker and version. "hello" has the
// right length and still fails on its first bytes, and the six-byte case is refused although it
// starts like a valid file.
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
        // 77 stands in none of the files, so finding it afterwards shows that the refused bytes
        // did not touch the volume.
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
            PlayerOptions options;
            readSettings(options);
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

// The learned pair of commands files, as the key-learning tool saves it.
bool savePair(int generation) {
    std::string game, menu;
    commandsFileBytes(generation % 2 ? gameCommands() : menuCommands(), game);
    commandsFileBytes(generation % 2 ? menuCommands() : gameCommands(), menu);
    game += std::string(static_cast<size_t>(generation % 2), 'g');  // the generations differ in length too
    return replaceFiles({{GameCommandsPath, game}, {MenuCommandsPath, menu}}, CommandsPairPath);
}

TEST_F(StoredFilesTest, APairKilledAtAnyStepIsWholeOneWayOrTheOtherAtTheNextStart) {
    std::string pairs[2][2];
    for (int g : {0, 1}) {
        ASSERT_TRUE(savePair(g));
        pairs[g][0] = readFile(GameCommandsPath);
        pairs[g][1] = readFile(MenuCommandsPath);
    }
    CountedSteps = 0;
    setFileStepHook(countStep);
    ASSERT_TRUE(savePair(0));
    setFileStepHook(nullptr);
    const int steps = CountedSteps;
    ASSERT_GE(steps, 14);  // three files created, written, synced and renamed, the folder synced, the marker removed
    for (bool failingRename : {false, true}) {
        std::set<int> outcomes;
        // Every step in turn, until the save gets through before its kill.
        for (int step = 0;; ++step) {
            ASSERT_LT(step, 3 * steps);
            SCOPED_TRACE((failingRename ? "undoing, killed at step " : "killed at step ") + std::to_string(step));
            ASSERT_TRUE(savePair(1));
            fflush(stdout);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                StepsBeforeKill = step;
                RenamesSeen = 0;
                setFileStepHook(failingRename ? failThirdRenameThenKill : killAtStep);
                savePair(0);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (!WIFSIGNALED(status)) {
                // Past its last step; the undoing of a failed rename has steps of its own.
                if (failingRename) {
                    EXPECT_GT(step, steps);
                } else {
                    EXPECT_EQ(step, steps);
                }
                break;
            }
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
            // The next start puts the pair right before either map is read.
            capturedOutput([] { tidyStoredFiles(); });
            const std::string game = readFile(GameCommandsPath), menu = readFile(MenuCommandsPath);
            const int outcome = game == pairs[0][0] && menu == pairs[0][1]   ? 0
                                : game == pairs[1][0] && menu == pairs[1][1] ? 1
                                                                             : -1;
            ASSERT_NE(outcome, -1) << "a mismatched pair";
            outcomes.insert(outcome);
            EXPECT_TRUE(strayFiles().empty()) << testing::PrintToString(strayFiles());
            EXPECT_FALSE(fileExists(CommandsPairPath));
        }
        // Early kills keep the old pair, later ones carry the new one through
        // (or, once the failed rename's undoing is under way, keep the old).
        EXPECT_EQ(outcomes, (std::set<int>{0, 1}));
    }
}

TEST_F(StoredFilesTest, AStartFinishesAnInterruptedPairAndTrustsOnlyAMarkerOfOurs) {
    ASSERT_TRUE(savePair(1));
    // The state of a crash between the two renames: the game's map renamed, the menus' waiting.
    writeFile(GameCommandsPath, "new game map");
    writeFile("./res/commandsmenugp2x.tmp-Ab12Cd", "new menu map");
    const std::string marker = std::string("steplane replacing 1\n") + "./res/commandsgp2x.tmp-Xy34Zw" + '\0' +
                               "./res/commandsgp2x" + '\0' + "./res/commandsmenugp2x.tmp-Ab12Cd" + '\0' +
                               "./res/commandsmenugp2x" + '\0';
    writeFile(CommandsPairPath, marker);
    EXPECT_EQ(capturedOutput([] { tidyStoredFiles(); }),
              "./res/commandsgp2x and ./res/commandsmenugp2x: finished the replacement a crash interrupted\n");
    EXPECT_EQ(readFile(MenuCommandsPath), "new menu map");
    EXPECT_FALSE(fileExists(CommandsPairPath));

    // A marker naming any other file, or not ours at all, touches nothing.
    const struct {
        const char* what;
        std::string bytes;
    } foreign[] = {
        {"another file", std::string("steplane replacing 1\n") + "./res/scores.tmp-Ab12Cd" + '\0' + "./res/scores" + '\0'},
        {"not our temporary name", std::string("steplane replacing 1\n") + "./res/scores" + '\0' +
                                       "./res/commandsgp2x" + '\0'},
        {"cut short", std::string("steplane replacing 1\n") + "./res/commandsmenugp2x.tmp-Ab12Cd" + '\0'},
        {"no header", std::string("./res/commandsmenugp2x.tmp-Ab12Cd") + '\0' + "./res/commandsmenugp2x" + '\0'},
        {"empty", ""},
    };
    for (const auto& each : foreign) {
        SCOPED_TRACE(each.what);
        writeFile("./res/scores", "my scores");
        writeFile("./res/scores.tmp-Ab12Cd", "not mine");
        writeFile("./res/commandsmenugp2x.tmp-Ab12Cd", "stray");
        writeFile(CommandsPairPath, each.bytes);
        const std::string said = capturedOutput([] { tidyStoredFiles(); });
        EXPECT_NE(said.find("./res/commands.pair is not a marker of ours: the commands files are left as they are\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(readFile("./res/scores"), "my scores");
        EXPECT_EQ(readFile(MenuCommandsPath), "new menu map");
        EXPECT_FALSE(fileExists(CommandsPairPath));
    }
}

TEST_F(StoredFilesTest, AStartKilledWhileFinishingAPairFinishesItAtTheStartAfter) {
    std::string pairs[2][2];
    for (int g : {0, 1}) {
        ASSERT_TRUE(savePair(g));
        pairs[g][0] = readFile(GameCommandsPath);
        pairs[g][1] = readFile(MenuCommandsPath);
    }
    // Killed between the two renames: the game's map in place, the marker
    // and the menus' temporary file waiting.
    for (int step = 0;; ++step) {
        SCOPED_TRACE("start killed at step " + std::to_string(step));
        ASSERT_LT(step, 20);
        fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StepsBeforeKill = 12;  // the folder's sync after the game map's rename
            setFileStepHook(killAtStep);
            savePair(0);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(fileExists(CommandsPairPath));
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!freopen("/dev/null", "w", stdout)) _exit(3);
            StepsBeforeKill = step;
            setFileStepHook(killAtStep);
            tidyStoredFiles();
            _exit(0);
        }
        ASSERT_EQ(waitpid(child, &status, 0), child);
        capturedOutput([] { tidyStoredFiles(); });
        EXPECT_EQ(readFile(GameCommandsPath), pairs[0][0]);
        EXPECT_EQ(readFile(MenuCommandsPath), pairs[0][1]);
        EXPECT_FALSE(fileExists(CommandsPairPath));
        EXPECT_TRUE(strayFiles().empty()) << testing::PrintToString(strayFiles());
        if (!WIFSIGNALED(status)) break;  // that start got through
        ASSERT_TRUE(savePair(1));
    }
}

TEST_F(StoredFilesTest, AStartRemovesOnlyOurTemporaryFilesBesideOurStoredFiles) {
    makeFolder("elsewhere");
    writeFile("elsewhere/scores", "steplane scores 1\n");
    ASSERT_EQ(symlink("../elsewhere/scores", "res/scores"), 0);
    const std::vector<std::string> ours = {
        "res/options.tmp-a1B2c3", "res/settings.tmp-ZZZZZZ", "res/commandsgp2x.tmp-000000",
        "res/commandsmenugp2x.tmp-abcdef", "res/commands.pair.tmp-Q1w2E3", "res/scores.tmp-oldOne",
        "elsewhere/scores.tmp-linked",  // beside the file the link leads to
    };
    const std::vector<std::string> notOurs = {
        "res/options.tmp-a1B2c",   "res/options.tmp-a1B2c34", "res/options.tmp-a1.2c3", "res/l1.bmp.tmp-a1B2c3",
        "res/optionstmp-a1B2c3",   "elsewhere/other.tmp-a1B2c3", "songs/options.tmp-a1B2c3", "res/mine.txt",
    };
    for (const std::string& path : ours) writeFile(path, "partial");
    makeFolder("songs");
    for (const std::string& path : notOurs) writeFile(path, "someone else's");
    makeFolder("res/settings.tmp-FOLDER");  // a folder of that name is not a file a crash left
    EXPECT_EQ(capturedOutput([] { tidyStoredFiles(); }),
              "removed 7 temporary files that a crash left beside the stored files in ./res\n");
    for (const std::string& path : ours) EXPECT_FALSE(fileExists(path)) << path;
    for (const std::string& path : notOurs) EXPECT_TRUE(fileExists(path)) << path;
    EXPECT_TRUE(isFolder("res/settings.tmp-FOLDER"));
    EXPECT_EQ(capturedOutput([] { tidyStoredFiles(); }), "");  // nothing left to say
}

TEST_F(StoredFilesTest, ALinkedStoredFileIsReplacedAtItsTargetWithItsMode) {
    makeFolder("elsewhere");
    for (const StoredFile& file : storedFiles()) {
        SCOPED_TRACE(file.path);
        const std::string name = std::string(file.path).substr(std::string(file.path).rfind('/') + 1);
        const std::string target = "elsewhere/" + name;
        std::remove(file.path);
        writeFile(target, "");
        chmod(target.c_str(), 0604);
        ASSERT_EQ(symlink(("../" + target).c_str(), file.path), 0);
        capturedOutput([&] { EXPECT_TRUE(file.save(1)); });
        struct stat link {}, info {};
        ASSERT_EQ(lstat(file.path, &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link is kept";
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0604u);
        EXPECT_FALSE(readFile(target).empty());
        EXPECT_TRUE(strayFiles().empty());

        // A link to a device, or round in a loop, is refused and left as it is.
        for (const char* to : {"/dev/null", "loop"}) {
            std::remove(file.path);
            ASSERT_EQ(symlink(to, file.path), 0);
            if (std::string(to) == "loop") {
                ASSERT_EQ(symlink(("../" + std::string(file.path)).c_str(), "res/loop"), 0);
            }
            const std::string said = capturedOutput([&] { EXPECT_FALSE(file.save(0)); });
            const std::string why = std::string(to) == "loop" ? ": its links lead round in a loop\n"
                                                              : ": it links to /dev/null, which is not a file\n";
            EXPECT_NE(said.find(why), std::string::npos) << said;
            char shown[64] = {};
            ASSERT_GT(readlink(file.path, shown, sizeof shown - 1), 0);
            EXPECT_STREQ(shown, to);
            std::remove("res/loop");
        }
        std::remove(file.path);
    }
    // Reading through a link to a device says what it is, not "not found".
    ASSERT_EQ(symlink("/dev/zero", SettingsPath), 0);
    PlayerOptions options;
    EXPECT_EQ(capturedOutput([&] { readSettings(options); }), "settings: ./res/settings is not a file, offset 0 ms\n");
}

}  // namespace
