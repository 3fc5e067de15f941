/*
 * Runs the program from bring-up through the scenes to the launcher, reading options and settings
 * before the first scene exists.
 */
#include "ProgramEntry.h"

#include "Platform.h"
#include "framework/KivMain.h"
#include "songs/Options.h"
#include "songs/Settings.h"

void runScenes() {
    // CurrentScene is read afresh each round, so changing it switches scenes.
    while (CurrentScene) {
        CurrentScene->init();
        CurrentScene->run();
    }
}

int runProgram(FirstSceneFactory createFirstScene) {
    if (!initPlatform()) {
        // Without a display there is nothing to show: hand the console back.
        shutdownPlatform();
        devices().execLauncher();
        return 0;
    }
    readOptions();
    readSettings();
    log("Starting\n");
    createFirstScene();
    runScenes();
    shutdownPlatform();
    fflush(stdout);
    devices().execLauncher();
    return 0;
}
