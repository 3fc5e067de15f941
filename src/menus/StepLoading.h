// The loading screen: its picture stays up with the song's title, artist
// and difficulty, and a bar filling as the song's first seconds of music
// are decoded, until the game can start.
#pragma once

#include "text/BitmapFont.h"
#include "framework/Scene.h"
#include "session/Session.h"
#include "session/SongPlayback.h"

#include <memory>

class SceneObject;

class StepLoading : public Scene {
public:
    // Loads the session's chosen song.
    explicit StepLoading(Session& session) : session(session) {}
    bool init() override;
    // No input: from the second frame on decodes a slice of the music's
    // start each frame, then constructs the game.
    bool update() override;

    int32_t framesShown = 0;
    SceneObject* barFill = nullptr;  // not owned: in the object list
    BitmapFont font;  // the menus' font, for the song's title, artist and difficulty
    // The song's music, its lead decoded here and handed to the game.
    std::unique_ptr<SongPlayback> playback;

private:
    Session& session;

    void showProgress(uint64_t done, uint64_t whole);
};
