#include "ProgramEntry.h"

#include "CommandLine.h"
#include "PresentationOptions.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/SceneEvents.h"
#include "framework/Scene.h"
#include "library/Options.h"
#include "library/Settings.h"
#include "SceneTable.h"
#include "StoredFiles.h"
#include "session/SceneMakers.h"
#include "session/Session.h"

#include <cstdio>
#include <string>

namespace {

Scene* runningScene = nullptr;  // not owned: the scene inside its run

// The machine asked the program to leave (on the desktop: the window's close
// button, Ctrl+C, SIGTERM, SIGHUP or SIGQUIT). As on leaving the first
// screen, the running scene ends without a successor and the options are
// written, once, by runProgram; a scene that
// it handed over to in the same frame never runs, and no results are shown.
void leaveProgram() {
    LeavingProgram = true;
    if (runningScene) runningScene->Scene::quit();
}

// Reads --offset's value as the settings file reads its offset, into the
// session's offset of the command line, which wins over the settings file.
CommandLine::ValueReader offsetReader(Session& session) {
    return [&session](const std::string& value, std::string& error) {
        int32_t offset = 0;
        if (!parseAudioOffset(value, offset)) {
            error = "takes a whole number of ms from " + std::to_string(-MaxAudioOffsetMs) + " to " +
                    std::to_string(MaxAudioOffsetMs);
            return false;
        }
        session.offsetArgument = offset;
        return true;
    };
}

}  // namespace

bool addProgramOptions(CommandLine& line, Session& session) {
    // Where the machine takes no arguments (the handheld) the offset is the settings file's.
    if (!addPresentationOptions(line)) return false;
    line.addValue("--offset", "MS",
                  "audio offset, positive when the music is heard late, " +
                      std::to_string(-MaxAudioOffsetMs) + " to " + std::to_string(MaxAudioOffsetMs) +
                      " (default: offset= in res/settings, or 0)",
                  offsetReader(session));
    return true;
}

bool readArguments(int argc, const char* const* argv, Session& session, int* status) {
    session.offsetArgument.reset();
    CommandLine line(ProgramName);
    if (!addProgramOptions(line, session)) return true;  // arguments are not looked at
    switch (line.parse(argc, argv)) {
    case CommandLine::Outcome::Run: return true;
    case CommandLine::Outcome::Help:
        fputs(line.help().c_str(), stdout);
        *status = 0;
        return false;
    case CommandLine::Outcome::Error:
        fprintf(stderr, "%s\n%s", line.error().c_str(), line.help().c_str());
        *status = 2;
        return false;
    }
    return true;
}

void runScenes() {
    while (CurrentScene) {
        if (LeavingProgram) {
            CurrentScene->end();
            continue;
        }
        CurrentScene->init();
        runningScene = CurrentScene;
        runningScene->run();
        runningScene = nullptr;
    }
}

int runProgram(int argc, const char* const* argv, FirstSceneFactory createFirstScene) {
    Session session;
    return runProgram(argc, argv, session, createFirstScene);
}

int runProgram(int argc, const char* const* argv, Session& session, FirstSceneFactory createFirstScene) {
    int status = 0;
    if (!readArguments(argc, argv, session, &status)) return status;
    tidyStoredFiles();
    if (!initPlatform()) {
        // Without a display there is nothing to show: hand the console back.
        shutdownPlatform();
        devices().execLauncher();
        return 0;
    }
    LeavingProgram = false;
    setLeaveHandler(leaveProgram);
    readOptions();
    session.readStored();
    log("Starting\n");
    installSceneMakers();
    createFirstScene(session);
    runScenes();
    if (LeavingProgram) {
        freeMusic(session.songToPlay);
        writeOptions();
        LeavingProgram = false;
    }
    setLeaveHandler(nullptr);
    shutdownPlatform();
    devices().execLauncher();
    return 0;
}

int runProgram(FirstSceneFactory createFirstScene) {
    Session session;
    return runProgram(session, createFirstScene);
}

int runProgram(Session& session, FirstSceneFactory createFirstScene) {
    const char* const arguments[] = {ProgramName, nullptr};
    return runProgram(1, arguments, session, createFirstScene);
}
