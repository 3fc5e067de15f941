// steplane-keymap --learn through its own frame loop, with pushed events:
// what it takes, stepping back, the files it writes, and the game and
// menus played with them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "session/Session.h"
#include "game/GameHarness.h"
#include "keymap/KeymapLearnScene.h"
#include "keymap/LearnedMaps.h"
#include "menuparts/MenuList.h"
#include "menus/StepEndGame.h"
#include "storage/AtomicFile.h"

namespace {

// Fills the fields that every learned record has; the caller adds those of its key, button, hat or
// axis, and the rest keep the defaults of CommandRecord.
CommandRecord learnedRecord(const char* name, uint16_t target, uint16_t command, uint8_t repeat = 1) {
    CommandRecord record;
    record.setName(name);
    record.target = target;
    record.command = command;
    record.repeat = repeat;
    return record;
}

// The records a learned input is written as, one kind each, with the event
// type numbers the file holds.
CommandRecord keyRecord(const char* name, uint16_t target, uint16_t command, int key) {
    CommandRecord record = learnedRecord(name, target, command);
    record.key = key;
    return record;
}

CommandRecord buttonRecord(const char* name, uint16_t target, uint16_t command, uint8_t joystick,
                           uint8_t button, uint8_t repeat = 1) {
    CommandRecord record = learnedRecord(name, target, command, repeat);
    record.buttonEventType = 10;
    record.buttonJoystick = joystick;
    record.button = button;
    record.buttonState = 1;
    return record;
}

CommandRecord hatRecord(const char* name, uint16_t target, uint16_t command, uint8_t joystick, uint8_t hat,
                        uint8_t mask) {
    CommandRecord record = learnedRecord(name, target, command);
    record.hatEventType = 9;
    record.hatJoystick = joystick;
    record.hat = hat;
    record.hatMask = mask;
    return record;
}

// An axis pushed to either side: sign +1 or -1, written as 1 or 255.
CommandRecord axisRecord(const char* name, uint16_t target, uint16_t command, uint8_t joystick, uint8_t axis,
                         int sign) {
    CommandRecord record = learnedRecord(name, target, command);
    record.axisEventType = 7;
    record.axisJoystick = joystick;
    record.axisIndex = axis;
    record.axisValue = static_cast<int16_t>(32767 * sign);
    record.axisSign = sign > 0 ? 1 : 255;
    return record;
}

// The bytes the program's own writer makes of these records, by way of a scratch file that each
// call overwrites.
std::string fileOf(const std::vector<CommandRecord>& records) {
    writeCommandsFile("expected", records);
    return readFile("expected");
}

// Steps a learning scene frame by frame, 16 ms apart, as its loop does.
class Learner {
public:
    explicit Learner(SimulatedDevices& machine) : machine(machine) {
        scene = new KeymapLearnScene;
        output += capturedOutput([&] { scene->init(); });
    }
    ~Learner() {
        if (scene) scene->end();
    }
    // Pushes the event and runs frames until the scene has seen it.
    void send(const SDL_Event& event) {
        machine.at(machine.now, event);
        frames(32);
    }
    void tapKey(int key) {
        send(keyEvent(true, key));
        send(keyEvent(false, key));
    }
    void tapButton(uint8_t button, uint8_t joystick = 0) {
        send(buttonEvent(true, button, joystick));
        send(buttonEvent(false, button, joystick));
    }
    // The keys a to j, one for each of the ten steps, then the select key i
    // for each of the options' steps, skipping them.
    void answerEveryStepWithAKey() {
        for (int key = SDLK_a; key <= SDLK_j; ++key) tapKey(key);
        while (scene->learned.size() < learnSteps().size()) tapKey(SDLK_i);
    }
    void frames(uint32_t ms) {
        output += capturedOutput([&] {
            for (uint32_t t = 0; t < ms && scene->running; t += 16) {
                machine.now += 16;
                scene->update();
                scene->render();
            }
        });
    }
    // The text of line i of the screen, read back from its glyphs.
    std::string line(int i) { return textAt(scene, KeymapTextY + KeymapLineHeight * i); }
    SimulatedDevices& machine;
    KeymapLearnScene* scene;
    std::string output;
};

// Screen line of the first step; step i is on FirstStepLine + i. LEFT, DOWN, UP and RIGHT take 0
// to 3, menu up, down, left, right, select and back 4 to 9.
constexpr int FirstStepLine = 3;

class KeymapLearnTest : public testing::Test {
protected:
    KeymapLearnTest() {
        writeMenuArt();
        copyStandardCommands();
    }
    ~KeymapLearnTest() override {
        while (CurrentScene) CurrentScene->end();
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    Session session;  // fresh for each test: the mix a results screen goes back to
};

TEST_F(KeymapLearnTest, TakesKeysButtonsHatsAndAxesAndWritesBothFiles) {
    Learner learner(machine);
    EXPECT_EQ(learner.line(0), "Learning your controller");
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: press it");
    EXPECT_EQ(learner.line(FirstStepLine + 1), "");
    learner.tapKey(SDLK_a);
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: key a");
    EXPECT_EQ(learner.line(FirstStepLine + 1), "DOWN panel: press it");
    learner.tapButton(3, 1);
    learner.send(hatEvent(0, 0, SDL_HAT_RIGHTUP));  // a diagonal is no answer
    learner.send(hatEvent(0, 0, SDL_HAT_CENTERED));
    learner.send(hatEvent(0, 0, SDL_HAT_UP));
    learner.send(hatEvent(0, 0, SDL_HAT_CENTERED));
    EXPECT_EQ(learner.line(FirstStepLine + 2), "UP panel: hat 0 up (pad 0)");
    learner.send(axisEvent(0, 0, 10000));  // not past the press limit
    EXPECT_EQ(learner.line(FirstStepLine + 3), "RIGHT panel: press it");
    learner.send(axisEvent(0, 0, 20000));
    learner.send(axisEvent(0, 0, 25000));  // still the same push
    learner.send(axisEvent(0, 0, 0));
    EXPECT_EQ(learner.line(FirstStepLine + 3), "RIGHT panel: axis 0 + (pad 0)");
    learner.send(axisEvent(0, 1, -32768));  // menu up
    learner.send(axisEvent(0, 1, 10001));   // straight over to the other side: menu down
    learner.send(axisEvent(0, 1, 0));
    learner.send(hatEvent(0, 0, SDL_HAT_LEFT));
    learner.send(hatEvent(0, 0, SDL_HAT_CENTERED));
    learner.tapButton(0);
    learner.tapKey(SDLK_RETURN);
    EXPECT_FALSE(learner.scene->finished);
    learner.tapButton(5);
    EXPECT_FALSE(learner.scene->finished);
    // The list shows the latest ten steps; the options' steps may be skipped with select.
    EXPECT_EQ(learner.line(FirstStepLine + 8), "Menu back: button 5 (pad 0)");
    EXPECT_EQ(learner.line(FirstStepLine + 9), "Speed slower: press it (select: skip)");
    learner.tapButton(6);
    learner.tapButton(6);  // already Speed slower
    EXPECT_EQ(learner.line(FirstStepLine + 9), "Speed faster: press it (select: skip)");
    for (int skipped = 0; skipped < 6; ++skipped) learner.tapKey(SDLK_RETURN);
    EXPECT_TRUE(learner.scene->saved);
    EXPECT_EQ(learner.line(FirstStepLine), "Menu right: button 0 (pad 0)");
    EXPECT_EQ(learner.line(FirstStepLine + 3), "Speed slower: button 6 (pad 0)");
    EXPECT_EQ(learner.line(FirstStepLine + 9), "Rate slower: skipped");
    EXPECT_NE(learner.output.find("keymap: wrote ./res/commandsgp2x and ./res/commandsmenugp2x\n"),
              std::string::npos);

    // The standard records first, then what was learned, in the order asked.
    std::vector<CommandRecord> game = gameCommands();
    game.insert(game.end(), {keyRecord("LEFT", 1, 1, SDLK_a), buttonRecord("DOWN", 2, 1, 1, 3),
                             hatRecord("UP", 3, 1, 0, 0, 1), axisRecord("RIGHT", 4, 1, 0, 0, +1)});
    std::vector<CommandRecord> menu = menuCommands();
    menu.insert(menu.end(), {axisRecord("UP", 1, 3, 0, 1, -1), axisRecord("DOWN", 1, 4, 0, 1, +1),
                             hatRecord("LEFT", 1, 1, 0, 0, 8), buttonRecord("RIGHT", 1, 2, 0, 0),
                             keyRecord("SELECT", 1, 10, SDLK_RETURN), buttonRecord("BACK", 1, 11, 0, 5, 0),
                             buttonRecord("SLOWER", 1, MenuSlower, 0, 6)});
    EXPECT_EQ(readFile("res/commandsgp2x"), fileOf(game));
    EXPECT_EQ(readFile("res/commandsmenugp2x"), fileOf(menu));

    // The game's own reader takes them back.
    auto* reader = new TestScene;
    ASSERT_TRUE(reader->loadCommands("res/commandsgp2x"));
    ASSERT_EQ(reader->commands.size(), 9u);
    EXPECT_EQ(reader->commands[5].key, SDLK_a);
    EXPECT_TRUE(reader->commands[6].isLearnedButton());
    EXPECT_EQ(reader->commands[8].axisValue, 32767);
    ASSERT_TRUE(reader->loadCommands("res/commandsmenugp2x"));
    // The menu map's twelve standard records come first.
    ASSERT_EQ(reader->commands.size(), 19u);
    EXPECT_EQ(reader->commands[12].axisSign, 255);
    EXPECT_STREQ(reader->commands[17].name, "BACK");
    EXPECT_EQ(reader->commands[17].repeat, 0);
    reader->end();

    learner.tapKey(SDLK_SPACE);  // anything leaves the closing screen
    EXPECT_FALSE(learner.scene->running);
}

TEST_F(KeymapLearnTest, AHatRolledFromADiagonalToOneDirectionAnswersNothingUntilItCentres) {
    Learner learner(machine);
    // A hat reports every position it passes. If each counted, one thumb rolling over it would
    // answer several steps, so a position is taken only when it comes straight from the centre.
    learner.send(hatEvent(0, 0, SDL_HAT_LEFTUP));
    learner.send(hatEvent(0, 0, SDL_HAT_LEFT));  // rolled on, never back to the centre
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: press it");
    learner.send(hatEvent(0, 0, SDL_HAT_UP));  // nor from one direction to the next
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: press it");
    learner.send(hatEvent(0, 0, SDL_HAT_CENTERED));
    learner.send(hatEvent(0, 0, SDL_HAT_LEFT));
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: hat 0 left (pad 0)");
    // The same rule after an accepted answer: left has been taken, and rolling on to down must not
    // fill the DOWN step.
    learner.send(hatEvent(0, 0, SDL_HAT_LEFTDOWN));
    learner.send(hatEvent(0, 0, SDL_HAT_DOWN));
    EXPECT_EQ(learner.line(FirstStepLine + 1), "DOWN panel: press it");
}

TEST_F(KeymapLearnTest, EscapeStepsBackAndAnInputTakenInTheSameMapIsRefused) {
    Learner learner(machine);
    learner.tapKey(SDLK_a);
    learner.tapKey(SDLK_ESCAPE);
    EXPECT_EQ(learner.line(FirstStepLine), "LEFT panel: press it");
    EXPECT_EQ(learner.line(FirstStepLine + 1), "");
    learner.tapKey(SDLK_b);
    learner.tapKey(SDLK_b);  // already the left panel
    EXPECT_EQ(learner.line(FirstStepLine + 1), "DOWN panel: press it");
    EXPECT_EQ(learner.line(FirstStepLine + 3), "key b is LEFT panel");
    learner.tapKey(SDLK_c);
    learner.tapButton(QuitButton);  // the console's quit button steps back too
    EXPECT_EQ(learner.line(FirstStepLine + 1), "DOWN panel: press it");
    for (int key : {SDLK_c, SDLK_d, SDLK_e}) learner.tapKey(key);
    // The menu map is another map: b may come again.
    for (int key : {SDLK_b, SDLK_f, SDLK_g, SDLK_h, SDLK_RETURN, SDLK_BACKSPACE}) learner.tapKey(key);
    for (int skipped = 0; skipped < 7; ++skipped) learner.tapKey(SDLK_RETURN);
    ASSERT_TRUE(learner.scene->saved);
    auto* reader = new TestScene;
    reader->loadCommands("res/commandsgp2x");
    EXPECT_EQ(reader->commands[5].key, SDLK_b);
    EXPECT_EQ(reader->commands[6].key, SDLK_c);
    reader->loadCommands("res/commandsmenugp2x");
    EXPECT_EQ(reader->commands[12].key, SDLK_b);
    EXPECT_EQ(reader->commands[17].key, SDLK_BACKSPACE);
    EXPECT_EQ(reader->commands.size(), 18u);  // the skipped steps bind nothing
    reader->end();
}

TEST_F(KeymapLearnTest, ALearnedMapIsToldFromTheStandardOne) {
    EXPECT_FALSE(holdsLearnedMap("res/commandsgp2x", gameCommands()));  // the standard file
    EXPECT_FALSE(holdsLearnedMap("res/none", gameCommands()));
    {
        Learner learner(machine);
        learner.answerEveryStepWithAKey();
        ASSERT_TRUE(learner.scene->saved);
    }
    EXPECT_TRUE(holdsLearnedMap("res/commandsgp2x", gameCommands()));
    EXPECT_TRUE(holdsLearnedMap("res/commandsmenugp2x", menuCommands()));
    EXPECT_FALSE(holdsLearnedMap("res/commandsgp2x", menuCommands()));  // not the map it extends
}

// Fails the given step the nth time it comes (1 for the first), once.
FileStep FailingStep;
// failNth is handed nothing but the step, so which occurrence fails and how many have come are
// kept in globals. SeenSteps must return to 0 before each round.
int FailingAt = 0;
int SeenSteps = 0;
// Returns the error number the step should fail with, or 0 to let it go ahead. With FailingAt 2
// the first matching step passes, the second gives ENOSPC and later ones pass again, so work done
// to recover is not disturbed.
int failNth(FileStep step) {
    if (step != FailingStep) return 0;
    return ++SeenSteps == FailingAt ? ENOSPC : 0;
}

TEST_F(KeymapLearnTest, AFailureOnEitherFileKeepsTheOldPairAndNamesIt) {
    const std::string oldGame = readFile("res/commandsgp2x");
    const std::string oldMenu = readFile("res/commandsmenugp2x");
    // The game map's temporary file is made first, then the menus', then
    // the marker naming both, which is renamed into place before either map.
    const struct {
        FileStep step;
        int nth;
        const char* failed;  // the file named; the marker's failure is the first file's
    } failures[] = {{FileStep::Create, 2, "commandsmenugp2x"}, {FileStep::Write, 2, "commandsmenugp2x"},
                    {FileStep::Sync, 2, "commandsmenugp2x"},   {FileStep::Rename, 3, "commandsmenugp2x"},
                    {FileStep::Rename, 2, "commandsgp2x"},     {FileStep::Create, 3, "commandsgp2x"},
                    {FileStep::Rename, 1, "commandsgp2x"}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(static_cast<int>(failure.step) * 10 + failure.nth);
        FailingStep = failure.step;
        FailingAt = failure.nth;
        // Write runs once per 4 KiB block; each map is a single block.
        SeenSteps = 0;
        setFileStepHook(failNth);
        Learner learner(machine);
        learner.answerEveryStepWithAKey();
        setFileStepHook(nullptr);
        EXPECT_FALSE(learner.scene->saved);
        EXPECT_EQ(readFile("res/commandsgp2x"), oldGame);
        EXPECT_EQ(readFile("res/commandsmenugp2x"), oldMenu);
        const char* failed = failure.failed;
        // Wider than the screen: on two rows.
        EXPECT_EQ(learner.line(FirstStepLine + 11) + " " + learner.line(FirstStepLine + 12),
                  std::string("Could not write ") + failed + ": nothing saved.");
        expectEveryLineFits(learner.scene);
        EXPECT_NE(learner.output.find(std::string("keymap: could not write ./res/") + failed +
                                      " (no space left on the card): kept the old"),
                  std::string::npos)
            << learner.output;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator("res")) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp-") != std::string::npos || name == "commands.pair") left.push_back(entry.path());
        }
        EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
    }
}

TEST_F(KeymapLearnTest, EscapeAtTheFirstStepLeavesAndWritesNothing) {
    const std::string before = readFile("res/commandsgp2x");
    Learner learner(machine);
    learner.tapKey(SDLK_ESCAPE);
    // With no earlier step to return to, Escape closes the scene instead, and the command file
    // stays byte for byte the same.
    EXPECT_FALSE(learner.scene->running);
    EXPECT_NE(learner.output.find("keymap: left at the first step, nothing written\n"), std::string::npos);
    EXPECT_EQ(readFile("res/commandsgp2x"), before);
}

// A dance mat: panels on buttons 0 to 3, the menus on its hat, select and
// back on buttons 4 and 5.
void learnDanceMat(SimulatedDevices& machine) {
    Learner learner(machine);
    for (uint8_t button : {0, 1, 2, 3}) learner.tapButton(button);
    for (uint8_t hat : {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT}) {
        learner.send(hatEvent(0, 0, hat));
        learner.send(hatEvent(0, 0, SDL_HAT_CENTERED));
    }
    learner.tapButton(4);
    learner.tapButton(5);
    while (learner.scene->learned.size() < learnSteps().size()) learner.tapButton(4);  // no options
    ASSERT_TRUE(learner.scene->saved);
}

using LearnedMapGameTest = GameTest;

TEST_F(LearnedMapGameTest, AWholeSongOnADanceMatWithJumpsAndHolds) {
    learnDanceMat(machine);
    loadTestSong(
        session, "#BPM:150;\n#GAP:300;\n#SINGLE:MANIAC:7:\n"
        "24682468(2468)(8642)B0A0\n4!4000002!20000008!8000\n(1397)0000[246824]0000;\n",
        16000, Maniac);
    const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Maniac);
    start();
    const PerfectPlay plan = planPerfectPlay(steps, session.songToPlay.bpm, [&](int d, double t, bool down) {
        machine.buttonAt(game->songStartTicks() + static_cast<uint32_t>(std::ceil(t)), down,
                         static_cast<uint8_t>(d - 1));
    });
    const GameOutcome o = play();
    ASSERT_TRUE(o.results);
    EXPECT_EQ(o.result.won, 1);
    EXPECT_EQ(o.counts().marvelous, plan.judgedGroups);
    EXPECT_EQ(o.counts().missed + o.counts().boo + o.counts().good + o.counts().great + o.counts().perfect, 0);
    EXPECT_EQ(o.counts().maxCombo, plan.judgedGroups + plan.holdPieces);
}

TEST_F(LearnedMapGameTest, TheKeyboardAndTheConsoleButtonsStillPlay) {
    learnDanceMat(machine);
    for (bool keyboard : {true, false}) {
        loadTestSong(session, "#BPM:125;\n#GAP:2128;\n#SINGLE:BASIC:1:4;\n", 4000);
        start();
        if (keyboard) {
            machine.keyAt(game->songStartTicks() + 2000, true, SDLK_d);
        } else {
            machine.buttonAt(game->songStartTicks() + 2000, true, gameButton(DirectionLeft));
        }
        const GameOutcome o = play();
        EXPECT_EQ(o.counts().marvelous, 1) << (keyboard ? "keyboard" : "console button");
    }
}

TEST_F(KeymapLearnTest, LearnedBackLeavesAMenuScreen) {
    learnDanceMat(machine);
    session.chosenMix = "M";
    RoundResult won;
    won.won = true;
    auto* results = new StepEndGame(session, won);
    capturedOutput([&] { results->init(); });
    auto frames = [&](uint32_t ms) {
        capturedOutput([&] {
            for (uint32_t t = 0; t < ms && results->running; t += 16) {
                machine.now += 16;
                results->update();
            }
        });
    };
    frames(400);
    machine.buttonAt(machine.now, true, 5);
    frames(32);
    EXPECT_FALSE(results->running);
    EXPECT_NE(dynamic_cast<StepMenuSong*>(CurrentScene), nullptr);
    results->end();
}

}  // namespace
