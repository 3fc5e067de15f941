/*
 * Queues a simulated press and release of each volume key, runs one scene update, and checks that
 * music and channel volume moved together.
 */
#include "framework/Scene.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "support/SceneHelpers.h"

#include <gtest/gtest.h>

namespace {

// '=' is what SDL reports for Shift+= (the '+' of US and UK keyboards).
TEST(DesktopKeys, PlusEqualsAndKeypadKeysStepTheVolume) {
    const struct {
        SDLKey key;
        int step;
    } keys[] = {{SDLK_PLUS, 12}, {SDLK_EQUALS, 12}, {SDLK_KP_PLUS, 12}, {SDLK_MINUS, -12}, {SDLK_KP_MINUS, -12}};
    SimulatedDevices machine;
    auto* scene = new TestScene;
    for (const auto& key : keys) {
        // Restarting at 60 keeps steps from adding up across keys: each ends at 72 or 48, clear of
        // the mixer's limits, 0 and 128.
        musicVolume(60);
        channelVolume(60);
        machine.keyAt(machine.now, true, key.key);
        machine.keyAt(machine.now, false, key.key);
        capturedOutput([&] { scene->update(); });
        EXPECT_EQ(musicVolume(-1), 60 + key.step) << SDL_GetKeyName(key.key);
        EXPECT_EQ(channelVolume(-1), 60 + key.step) << SDL_GetKeyName(key.key);
    }
    scene->end();
    // The volumes outlive the scene; without this, later tests would start at the last key's 48.
    musicVolume(128);
    channelVolume(128);
}

}  // namespace
