#include "CalibrateScene.h"

#include <algorithm>
#include <cmath>

#include "LearnedMaps.h"
#include "demo/Synth.h"
#include "surfaces/KivSurface.h"
#include "framework/SceneObject.h"
#include "framework/StepItem.h"
#include "platform/Platform.h"
#include "library/Settings.h"

namespace {

constexpr double ClickPitch = 1320;
constexpr double BarClickPitch = 1760;  // the first click of every four
constexpr uint32_t TrackTailMs = 2500;  // the synth fades its last two seconds
constexpr int32_t FlashMs = 120;        // how long the beat's box shows after a click
constexpr uint16_t FlashSize = 24;
constexpr int FlashY = 170;

}  // namespace

std::vector<int16_t> clickTrack(int rate, int channels) {
    const double lengthMs = FirstClickMs + TrackClicks * ClickPeriodMs + TrackTailMs;
    Synth synth(rate, channels, lengthMs);
    for (int k = 0; k < TrackClicks; ++k) {
        synth.tick(FirstClickMs + k * ClickPeriodMs, k % 4 == 0 ? BarClickPitch : ClickPitch, 0);
    }
    return synth.render();
}

int32_t medianLag(std::vector<int32_t> lags) {
    if (lags.empty()) return 0;
    std::sort(lags.begin(), lags.end());
    const size_t middle = lags.size() / 2;
    if (lags.size() % 2 == 1) return lags[middle];
    return static_cast<int32_t>(std::lround((lags[middle - 1] + lags[middle]) / 2.0));
}

bool CalibrateScene::init() {
    if (!KeymapScreen::init()) return false;
    // The game's own map: the presses that reach a pad in the game count here.
    loadCommands(GameCommandsPath);
    for (size_t d = 0; d < panels.size(); ++d) {
        // It stands for the panel as the game's pad does; the presses come
        // dated from the scene's input.
        auto* panel = new SceneObject;
        panel->inputId = static_cast<uint16_t>(d + 1);
        // A full list deletes the panel: that direction then counts no presses.
        panels[d] = addObject(panel, 0) ? panel : nullptr;
    }
    int frequency = 0, channels = 0;
    // Clicks nobody hears would measure nothing: refused, and said on both.
    if (!devices().soundIsHeard() || !devices().querySpec(&frequency, &channels)) {
        log("calibration needs sound: no sound device found\n");
        status = "Calibration needs sound: no sound device.";
        finished = true;
        leaveAt = ticks() + CalibrationGoodbyeMs;
        redraw();
        return true;
    }
    auto* box = new KivSurface;
    box->createFilled(FlashSize, FlashSize, 250, 210, 60);
    surfaces.push_back(box);
    flash = new StepItem;
    flash->addFrame(Frame{box, 0, 0, FlashSize, FlashSize});
    flash->setPosition((ScreenWidth - FlashSize) / 2, FlashY);
    flash->shown = 0;
    if (!addObject(flash, 1)) flash = nullptr;
    samples = clickTrack(frequency, channels);
    chunk.abuf = reinterpret_cast<Uint8*>(samples.data());
    chunk.alen = static_cast<Uint32>(samples.size() * sizeof(int16_t));
    chunk.volume = MIX_MAX_VOLUME;
    status = "Listen...";
    redraw();
    trackStart = ticks();
    devices().playChunk(&chunk);
    return true;
}

bool CalibrateScene::end() {
    devices().haltChannels();  // before the samples go
    return Scene::end();
}

bool CalibrateScene::update() {
    Scene::update();
    const uint32_t now = ticks();
    panelInput.take(*this, [this](uint32_t at) { return static_cast<int32_t>(at - trackStart); });
    for (const PanelInput::Press& press : panelInput.presses()) {
        // A panel whose listener the full list refused counts no presses.
        if (panels[press.direction - 1]) pressed(press.at);
    }
    if (!running) return true;
    // The beat to see as well as hear: the flash shows for a while after each click.
    if (flash) {
        const int32_t sinceFirst = static_cast<int32_t>(now - trackStart - FirstClickMs);
        flash->shown = !finished && sinceFirst >= 0 && sinceFirst % ClickPeriodMs < FlashMs &&
                       sinceFirst / ClickPeriodMs < static_cast<int32_t>(TrackClicks);
    }
    const uint32_t trackEnd = FirstClickMs + TrackClicks * ClickPeriodMs;
    if (!finished && static_cast<uint32_t>(now - trackStart) > trackEnd) {
        logf("calibration: only %zu of %d presses, nothing stored\n", lags.size(), PressesWanted);
        status = "Too few presses: nothing stored.";
        finished = true;
        leaveAt = now + CalibrationGoodbyeMs;
        redraw();
    }
    if (finished && static_cast<int32_t>(now - leaveAt) >= 0) running = false;
    return true;
}

void CalibrateScene::pressed(int32_t sinceTrack) {
    if (finished) return;
    const double sinceFirst = static_cast<double>(sinceTrack - static_cast<int32_t>(FirstClickMs));
    const long click = std::lround(sinceFirst / ClickPeriodMs);
    // Presses nearest a count-in click, past the track or a second one on
    // the same click do not count.
    if (click < CountInClicks || click >= TrackClicks || click == lastClick) return;
    lastClick = static_cast<int>(click);
    lags.push_back(
        static_cast<int32_t>(std::lround(sinceFirst - click * static_cast<double>(ClickPeriodMs))));
    if (static_cast<int>(lags.size()) == PressesWanted) {
        finish();
    } else {
        redraw();
    }
}

void CalibrateScene::finish() {
    // The clicks reach the ear the buffers' latency after they are handed
    // to the mixer, which the game's clock allows for on its own: the
    // offset is the player's lag beyond it.
    const int32_t offset =
        medianLag(lags) - static_cast<int32_t>(std::lround(handOverLatencyMs(devices().outputLatencyMs())));
    stored = writeAudioOffset(offset);
    if (stored) {
        session.options.audioOffsetMs = offset;
        logf("calibration: offset %d ms (median of %d presses), stored in %s\n", offset, PressesWanted,
             SettingsPath);
        status = "Offset " + std::to_string(offset) + " ms, stored.";
    } else {
        logf("calibration: offset %d ms, but %s cannot be written\n", offset, SettingsPath);
        status = "Offset " + std::to_string(offset) + " ms: cannot store it.";
    }
    finished = true;
    leaveAt = ticks() + CalibrationGoodbyeMs;
    redraw();
}

void CalibrateScene::redraw() {
    std::vector<std::string> lines = {"Calibrating the audio offset", "Press any panel on each click",
                                      "Escape: stop", ""};
    if (!lags.empty() && !finished)
        status = "Presses: " + std::to_string(lags.size()) + " of " + std::to_string(PressesWanted);
    lines.push_back(status);
    showLines(lines);
}
