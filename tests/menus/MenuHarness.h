// Helpers for driving menu scenes in tests.
#pragma once

#include "framework/Scene.h"
#include "menuparts/StepMenu.h"
#include "menus/StepMenuMix.h"
#include "menus/StepMenuSong.h"
#include "music/MusicDecoder.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "library/SongLibrary.h"
#include "session/Session.h"
#include "support/Fixtures.h"
#include "support/GameWorld.h"
#include "support/SceneHelpers.h"

#include <gtest/gtest.h>
#include <string>

// Writes a loadable song folder: one step file, one (empty or real) music file.
void writeSong(const std::string& folder, const std::string& title, int rating = 3,
               double sampleStart = 15, bool realMusic = false);

// Presses and releases a key holdMs later.
void tap(SimulatedDevices& machine, uint32_t at, int key, uint32_t holdMs = 40);

class MenuTest : public testing::Test {
protected:
    MenuTest() {
        writeGameArt();
        writeMenuArt();
        copyStandardCommands();
    }
    ~MenuTest() override {
        while (CurrentScene) CurrentScene->end();
        stopMusic();
    }
    // Initialises scene and runs its frames (update, render and the idle
    // work, as the frame loop does) for the given milliseconds, 16 ms apart.
    void frames(Scene* scene, uint32_t ms) {
        output += capturedOutput([&] {
            // A menu scene's init always adds its list: none yet means not initialised.
            if (scene->objects.empty()) scene->init();
            for (uint32_t t = 0; t < ms && scene->running; t += 16) {
                machine.now += 16;
                scene->update();
                scene->render();
                if (scene->running) scene->idle();
            }
        });
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    // The run's options, scores and choices, fresh for each test.
    Session session;
    std::string output;
};

