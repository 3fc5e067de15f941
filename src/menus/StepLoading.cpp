/*
 * Holds a picture with the song's rows on the screen while the start of the music is decoded, then
 * hands over to the game. init draws the rows and opens a playback only when one is needed; each
 * later update decodes one slice, and showProgress turns the amount done into the fill's width.
 * Without a playback no bar is built, and the second update starts the game.
 */
#include "StepLoading.h"

#include "menuparts/SongListOrder.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"
#include "framework/StepItem.h"
#include "session/SceneMakers.h"

#include <algorithm>

namespace {
constexpr int BarX = 60, BarY = 222, BarWidth = 200, BarHeight = 6;
// The song's rows, under the picture's own words; centred on the screen.
constexpr int TextX = 160, TitleY = 166, ArtistY = 178, DifficultyY = 194;
constexpr int32_t TrackLayer = 10, FillLayer = 11;
// Music decoded in each frame of the loading screen.
constexpr uint32_t SliceMs = 500;

// Null when the scene refuses the part, which must not be touched after that; showProgress checks
// for it.
StepItem* barPart(Scene& scene, KivSurface* sheet, int x, int y, int width, int height, int32_t layer) {
    auto* part = new StepItem;
    part->addFrame(Frame{sheet, 0, 0, width, height});
    part->setPosition(x, y);
    part->shown = 1;
    part->screenFixed = 1;
    return scene.addObject(part, layer) ? part : nullptr;
}
}  // namespace

bool StepLoading::init() {
    if (!Scene::init()) return false;
    framesShown = 0;
    auto* picture = new KivSurface;
    picture->load("./res/loading.bmp");
    setBackground(picture);
    auto* sheet = new KivSurface;
    sheet->load("./res/l1.bmp");
    sheet->setColorKey(0, 0, 0);
    font.setSheet(sheet);
    font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    const SongInfo& song = session.songToPlay;
    font.drawText(fittedRow(withoutTrailingSpaces(shownTitle(song))), TextX, TitleY, AlignCentre, 0, nullptr, 1);
    font.drawText(fittedRow(withoutTrailingSpaces(shownArtist(song))), TextX, ArtistY, AlignCentre, 0, nullptr, 1);
    if (const Chart* chart = song.findChart(session.chosenDifficulty)) {
        font.drawText(fittedRow(chartName(chart->id()) + " " + std::to_string(chart->rating)), TextX, DifficultyY,
                      AlignCentre, 0, nullptr, 1);
    }
    // At the practice rate the session asks for; a song decoded whole plays
    // that at the normal rate only.
    const PracticeRate rate = session.options.rate;
    if (hasMusic(song) && rate.normal()) return true;
    playback = SongPlayback::open(song.musicPath, rate);
    // A failed open does not fail the screen: update finds no playback and goes straight on to the
    // game.
    if (!playback) return true;
    // A dark track with a light fill over it, one pixel inside.
    auto* track = new KivSurface;
    track->createFilled(BarWidth, BarHeight, 40, 40, 40);
    surfaces.push_back(track);
    auto* fill = new KivSurface;
    fill->createFilled(BarWidth - 2, BarHeight - 2, 230, 230, 230);
    surfaces.push_back(fill);
    barPart(*this, track, BarX, BarY, BarWidth, BarHeight, TrackLayer);
    barFill = barPart(*this, fill, BarX + 1, BarY + 1, BarWidth - 2, BarHeight - 2, FillLayer);
    showProgress(0, 1);
    return true;
}

void StepLoading::showProgress(uint64_t done, uint64_t whole) {
    if (!barFill || whole == 0) return;
    // Capped first, so a count past the whole cannot overrun the track, and multiplied before
    // dividing to keep the fraction: 1 of 4 gives 1 * 198 / 4 = 49 pixels.
    const int width = static_cast<int>(std::min(done, whole) * (BarWidth - 2) / whole);
    barFill->frames[0].width = width;
    barFill->width = width;
}

bool StepLoading::update() {
    if (framesShown > 0) {
        // Tested before decoding, so the slice that completes the lead still updates the bar and
        // the game starts one update later.
        if (playback && !playback->leadReady()) {
            playback->decodeLead(SliceMs);
            showProgress(playback->leadDone(), playback->leadWanted());
        } else {
            running = false;
            makeGame(session, std::move(playback));
        }
    }
    ++framesShown;
    return true;
}
