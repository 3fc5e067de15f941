#include "StepGame.h"

#include "StepComment.h"
#include "StepPad.h"
#include "Truncate.h"
#include "framework/KivSurface.h"
#include "menus/StepEndGame.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "songs/MusicDecoder.h"
#include "songs/Settings.h"
#include "songs/SongLibrary.h"

#include <algorithm>

using namespace gameplay;

namespace {

// Top-left corner of frame k's cell in each arrow sheet (q = k / 4, r = k % 4).
Frame arrowCell(KivSurface* sheet, int direction, int k) {
    const int q = k / 4, r = k % 4;
    switch (direction) {
    case DirectionLeft: return {sheet, 64 * r, 64 * q, CellSize, CellSize};
    case DirectionDown: return {sheet, 64 * q, 192 - 64 * r, CellSize, CellSize};
    case DirectionUp: return {sheet, 192 - 64 * q, 64 * r, CellSize, CellSize};
    default: return {sheet, 192 - 64 * r, 192 - 64 * q, CellSize, CellSize};
    }
}

}  // namespace

// The lanes run along the screen's long edge: the player holds the console
// a quarter turn clockwise, pads at the top.
StepGame::StepGame() { holding = Holding::QuarterTurnClockwise; }
StepGame::~StepGame() = default;

KivSurface* StepGame::loadSheet(const char* path, bool keyed) {
    auto* sheet = new KivSurface;
    sheet->load(path);
    if (keyed) sheet->setColorKey(0, 255, 0);
    surfaces.push_back(sheet);
    return sheet;
}

bool StepGame::init() {
    if (!KivMain::init()) return false;
    setUpComment();
    addViewport(0, 0, DisplayWidth, DisplayHeight, 0, 0, 0, 0, nullptr, 0, 0);
    selectChart(ChosenDifficulty);
    const double beat = 60000 / SongToPlay.bpm;
    // At least 1 ms, or the tick loop of update would never end.
    tickLength = static_cast<uint16_t>(std::clamp(beat * 0.25, 1.0, 65535.0));
    padX = 0;
    setUpLifeBar();
    setUpPads();
    setUpTemplates();
    loadCommands("./res/commandsgp2x");
    held.fill(0);
    prevHeld.fill(0);
    pressTime.fill(0);
    pixelsPerMs = PixelsPerBeat / beat;
    scroll.build(pixelsPerMs, DisplayWidth / pixelsPerMs + 2);
    nextTick = ticks() + tickLength;
    tickCount = 0;
    if (!hasMusic(SongToPlay)) decodeMusic(SongToPlay);
    if (!hasMusic(SongToPlay)) log("unable to play the music file:" + SongToPlay.musicPath + "\n");
    // Song time 0 is the moment the music is heard, AudioOffsetMs after it is played.
    songStart = ticks() + static_cast<uint32_t>(AudioOffsetMs);
    spawnDue();
    songPlaying = playSong();
    return true;
}

void StepGame::setUpComment() {
    KivSurface* sheet = loadSheet("./res/judgenote.bmp", true);
    const int height = sheet->surface ? sheet->surface->h : 0;
    comment = new StepComment;
    for (int k = 0; k < CommentFrames; ++k) {
        comment->addFrame(Frame{sheet, CommentCellWidth * k, 0, CommentCellWidth, height});
    }
    comment->setPosition(CommentX, ScreenHeight / 2 - height / 2);
    comment->shown = 0;
    if (!addObject(comment, CommentLayer)) comment = nullptr;
    scorekeeper.comment = comment;
}

void StepGame::setUpLifeBar() {
    auto wholeSheet = [](KivSurface* sheet) {
        auto* item = new StepItem;
        item->kind = KindLifeBar;
        const int w = sheet->surface ? sheet->surface->w : 0;
        const int h = sheet->surface ? sheet->surface->h : 0;
        item->addFrame(Frame{sheet, 0, 0, w, h});
        item->shown = 1;
        return item;
    };
    // The list of a new scene has room for these; one refused is not kept.
    auto place = [this](StepItem* item, int32_t layer) { return addObject(item, layer) ? item : nullptr; };
    KivSurface* barSheet = loadSheet("./res/bar.bmp", true);
    StepItem* bar = wholeSheet(barSheet);
    // Without its bitmap the bar shows nothing, but the full life is still
    // the height of the screen.
    if (!barSheet->surface) bar->height = ScreenHeight;
    const int32_t barWidth = bar->width;
    scorekeeper.bar = place(bar, BarLayer);
    KivSurface* fill = loadSheet("./res/barlife.bmp", false);
    StepItem* fillA = wholeSheet(fill);
    StepItem* fillB = wholeSheet(fill);
    fillB->setPosition(0, fillA->height);
    scorekeeper.fillA = place(fillA, FillLayer);
    scorekeeper.fillB = place(fillB, FillLayer);
    auto* blank = new KivSurface;
    blank->createFilled(static_cast<uint16_t>(barWidth), static_cast<uint16_t>(ScreenHeight), 0, 0, 0);
    surfaces.push_back(blank);
    StepItem* cover = wholeSheet(blank);
    cover->frames[0].width = barWidth;
    cover->frames[0].height = ScreenHeight;
    cover->width = barWidth;
    cover->height = ScreenHeight;
    cover->setPosition(0, ScreenHeight);
    scorekeeper.cover = place(cover, CoverLayer);
    padX = static_cast<uint16_t>(padX + barWidth);
    scorekeeper.reset();
}

void StepGame::setUpPads() {
    KivSurface* sheet = loadSheet("./res/pad.bmp", true);
    for (int d = DirectionRight; d >= DirectionLeft; --d) {
        auto* pad = new StepPad;
        pad->inputId = static_cast<uint16_t>(d);
        pad->shown = 1;
        pad->direction = d;
        pad->heldFlag = &held[d];
        pad->frameDelay = static_cast<uint16_t>(2 * tickLength);
        pad->setPosition(padX, 64 * d - 72);
        for (int k = 0; k < 4; ++k) pad->addFrame(Frame{sheet, 64 * k, 64 * (d - 1), CellSize, CellSize});
        pad->setFrame(0);
        addObject(pad, PadLayer);
    }
}

void StepGame::setUpTemplates() {
    const struct {
        int direction;
        const char* path;
    } sheets[] = {{DirectionLeft, "./res/left.bmp"},
                  {DirectionRight, "./res/right.bmp"},
                  {DirectionUp, "./res/up.bmp"},
                  {DirectionDown, "./res/down.bmp"}};
    for (size_t i = 0; i < arrowTemplates.size(); ++i) {
        KivSurface* sheet = loadSheet(sheets[i].path, true);
        StepArrow& arrow = arrowTemplates[i];
        for (int k = 0; k < ArrowFrames; ++k) arrow.addFrame(arrowCell(sheet, sheets[i].direction, k));
        arrow.direction = sheets[i].direction;
        arrow.setPosition(0, LaneY[sheets[i].direction]);
    }
    KivSurface* body = loadSheet("./res/hold2.bmp", true);
    KivSurface* end = loadSheet("./res/holdend2.bmp", true);
    KivSurface* head = loadSheet("./res/holdstart2.bmp", true);
    for (int k = 0; k < ArrowFrames; ++k) {
        const int q = k / 4, r = k % 4;
        holdBody.addFrame(Frame{body, 128 * q, 192 - 64 * r, 2 * CellSize, CellSize});
        holdEnd.addFrame(Frame{end, 64 * q, 192 - 64 * r, CellSize, CellSize});
        holdHead.addFrame(Frame{head, 64 * q, 64 * r, CellSize, CellSize});
    }
}

StepArrow* StepGame::arrowTemplate(int direction) {
    switch (direction) {
    case DirectionLeft: return &arrowTemplates[0];
    case DirectionRight: return &arrowTemplates[1];
    case DirectionUp: return &arrowTemplates[2];
    case DirectionDown: return &arrowTemplates[3];
    default: return nullptr;
    }
}

bool StepGame::end() {
    ::stopMusic();
    devices().haltChannels();
    return KivMain::end();
}

bool StepGame::playMusic(const std::string&, uint16_t) { return true; }

void StepGame::selectChart(int difficulty) {
    if (difficulty < Basic || difficulty > SManiac) difficulty = Basic;
    chart = &SongToPlay.chart(difficulty).items;
}

int32_t StepGame::elapsed() const { return static_cast<int32_t>(ticks() - songStart); }

bool StepGame::playSong() {
    if (!hasMusic(SongToPlay)) return false;
    devices().playChunk(&SongToPlay.music);
    return true;
}

// The first hand-over of a frame wins: once running is cleared, later ones do nothing.
void StepGame::quit() {
    if (!running) return;
    new StepMenuSong(ChosenMix);
    running = false;
}

void StepGame::endGame(bool won) {
    if (!running) return;
    auto* results = new StepEndGame;
    results->setResults(won ? 1 : 0, scorekeeper.marvelousCount, scorekeeper.perfectCount,
                        scorekeeper.greatCount, scorekeeper.goodCount, scorekeeper.booCount,
                        scorekeeper.missedCount, scorekeeper.longestCombo(), scorekeeper.score);
    const TimingSummary timing = scorekeeper.timing();
    results->setTiming(timing.meanMs, timing.steps);
    log(timingLine(timing));
    running = false;
}

bool StepGame::update() {
    if (!KivMain::update()) return false;
    // A song whose music could not be played was never played: back to the
    // song select as the quit button goes, rather than a win with nothing counted.
    if (!songPlaying) {
        quit();
        return true;
    }
    if (!scorekeeper.isAlive()) endGame(false);
    if (devices().channelsPlaying() == 0) endGame(true);
    candidateArrows.fill(nullptr);
    candidateHolds.fill(nullptr);
    spawnDue();
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        if (prevHeld[d - 1] == 0 && held[d] == 1) pressTime[d] = elapsed();
    }
    while (static_cast<int32_t>(ticks() - nextTick) > 0) {
        ++tickCount;
        nextTick += tickLength;
        scorekeeper.scrollFill();
    }
    const int frameCount = static_cast<int>(arrowTemplates[0].frames.size());
    if (frameCount > 0 && tickCount >= frameCount) tickCount = static_cast<uint16_t>(tickCount % frameCount);
    moveObjects();
    if (std::any_of(candidateArrows.begin(), candidateArrows.end(), [](StepArrow* a) { return a; })) {
        judgeArrows();
    }
    if (std::any_of(candidateHolds.begin(), candidateHolds.end(), [](StepHold* h) { return h; })) {
        judgeHolds();
    }
    for (int d = DirectionLeft; d <= DirectionRight; ++d) prevHeld[d - 1] = held[d];
    held.fill(0);
    return true;
}

void StepGame::moveObjects() {
    for (int i = objectCount() - 1; i >= 0; --i) {
        StepItem* item = objectAt(static_cast<uint16_t>(i))->asItem();
        if (!item) continue;
        if (item->kind == KindArrow) {
            auto* arrow = static_cast<StepArrow*>(item);
            const bool valid = arrow->direction >= DirectionLeft && arrow->direction <= DirectionRight;
            if (valid && arrow->mark.notAfter(elapsed()) && arrow->mark.after(elapsed() - WholeHitWindow)) {
                candidateArrows[arrow->direction] = arrow;
            }
            const int d = arrow->mark.distanceFrom(elapsed());
            if (d < MissLimit && !arrow->missed) missArrow(arrow);
            arrow->setX(scrollX(d));
            arrow->setFrame(tickCount);
            if (arrow->x < ArrowRemoveX) {
                // At high tempos an arrow can leave the screen while still a
                // candidate, before it is late enough to be missed: leaving
                // unjudged is a miss all the same.
                if (valid && candidateArrows[arrow->direction] == arrow) {
                    candidateArrows[arrow->direction] = nullptr;
                }
                if (!arrow->missed) missArrow(arrow);
                removeObject(arrow);
            }
        } else if (item->kind == KindHoldPiece) {
            auto* piece = static_cast<StepHold*>(item);
            const int d = piece->startMark.distanceFrom(elapsed());
            if (!piece->finished && piece->startMark.before(elapsed())) {
                if (piece->endMark.after(elapsed())) {
                    if (piece->direction >= DirectionLeft && piece->direction <= DirectionRight) {
                        candidateHolds[piece->direction] = piece;
                    }
                } else {
                    scorekeeper.record(HoldOK);
                    piece->finished = 1;
                }
            }
            piece->setX(scrollX(d));
            // A finished piece that has scrolled entirely past the left edge
            // goes like an arrow; the head stays until the last of its pieces.
            if (piece->finished && piece->x + piece->width < 0) removePiece(piece);
        }
    }
}

void StepGame::missArrow(StepArrow* arrow) {
    log("Missed\n");
    scorekeeper.record(Missed);
    arrow->missed = 1;
}

int StepGame::scrollX(int msAhead) const {
    // Far from the pads an object is held well outside the screen, so that
    // x never overflows and the 16-bit drawing offset never wraps around.
    const int x = scroll.offset(msAhead);
    return std::clamp(x, -ScrollLimit, ScrollLimit) + padX;
}

void StepGame::removePiece(StepHold* piece) {
    if (piece->head) {
        piece->leaveHold();
    } else if (!piece->pieces.empty()) {
        return;
    }
    removeObject(piece);
}

void StepGame::spawnDue() {
    const double horizon = truncateToInt(elapsed() + DisplayWidth / pixelsPerMs);
    while (chart && !chart->empty() && horizon > chart->front()->getTime()) {
        StepSongItem* item = chart->front();
        if (item->kind == ItemTap) spawnArrow(item);
        if (item->kind == ItemHold) spawnHold(item);
        delete item;
        chart->pop_front();
    }
}

void StepGame::spawnArrow(StepSongItem* item) {
    StepArrow* prototype = arrowTemplate(item->getDirection());
    if (!prototype || objectCount() == UINT16_MAX) return;
    auto* arrow = new StepArrow(*prototype);
    arrow->setTime(item->getTime());
    arrow->shown = 1;
    const double beat = item->getBeat();
    const double fraction = std::isfinite(beat) ? beat - std::trunc(beat) : 0;
    // Through int: a step before the chart origin has a negative fraction.
    arrow->frameOffset = static_cast<uint8_t>(truncateToInt(prototype->frames.size() * fraction));
    addObject(arrow, ArrowLayer);
}
