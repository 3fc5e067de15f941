// steplane-keymap --calibrate: plays a click track and takes the median
// of the player's presses against the clicks as the audio offset, stored
// in the settings file and in the session's options.
#pragma once

#include <SDL/SDL_mixer.h>

#include <array>
#include <vector>

#include "KeymapScreen.h"
#include "framework/PanelInput.h"
#include "session/Session.h"

class SceneObject;
class StepItem;

// The click track: a click every beat at 120 BPM, the first FirstClickMs
// into the sound; the first CountInClicks only count the player in.
constexpr uint32_t ClickPeriodMs = 500;
constexpr uint32_t FirstClickMs = 500;
constexpr int CountInClicks = 4;
constexpr int PressesWanted = 16;
constexpr int SpareClicks = 8;  // room for missed clicks
constexpr int TrackClicks = CountInClicks + PressesWanted + SpareClicks;
constexpr uint32_t CalibrationGoodbyeMs = 3000;

// The click track as 16-bit samples for a mixer of this rate and channel count.
std::vector<int16_t> clickTrack(int rate, int channels);

// The median of the lags, rounded to the nearest millisecond; 0 when empty.
int32_t medianLag(std::vector<int32_t> lags);

class CalibrateScene : public KeymapScreen {
public:
    explicit CalibrateScene(Session& session) : session(session) {}
    bool init() override;
    bool end() override;
    // Presses are dated as the game dates them: by the moment their input
    // was taken, on every turn of the frame loop.
    bool update() override;

    std::vector<int32_t> lags;  // press minus click, ms, in press order
    bool stored = false;
    StepItem* flash = nullptr;  // the beat shown; not owned: in the object list; none where it was refused

private:
    Session& session;  // the run's: its offset is the one stored

    // A press sinceTrack ms after the track started.
    void pressed(int32_t sinceTrack);
    void finish();
    void redraw();

    std::array<SceneObject*, 4> panels{};  // not owned: in the object list; none where it was refused
    PanelInput panelInput;
    std::vector<int16_t> samples;
    Mix_Chunk chunk{};  // plays samples, which it does not own
    uint32_t trackStart = 0;
    int lastClick = -1;  // the click the last press counted for
    bool finished = false;
    uint32_t leaveAt = 0;
    std::string status;
};
