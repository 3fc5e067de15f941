#include "StepGame.h"

#include "pieces/StepComment.h"
#include "pieces/StepPad.h"
#include "pieces/Truncate.h"
#include "surfaces/KivSurface.h"
#include "framework/StandardMaps.h"
#include "platform/Platform.h"
#include "music/MusicLength.h"
#include "scores/Scores.h"
#include "library/SongLibrary.h"
#include "session/SceneMakers.h"

#include <algorithm>
#include <cmath>
#include <set>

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
StepGame::StepGame(Session& session, std::unique_ptr<SongPlayback> given)
    : playback(std::move(given)), session(session) {
    holding = Holding::QuarterTurnClockwise;
}
StepGame::~StepGame() = default;

KivSurface* StepGame::loadSheet(const char* path, bool keyed) {
    auto* sheet = new KivSurface;
    sheet->load(path);
    if (keyed) sheet->setColorKey(0, 255, 0);
    surfaces.push_back(sheet);
    return sheet;
}

bool StepGame::init() {
    if (!Scene::init()) return false;
    speed = session.options.speed;
    reverse = session.options.reverse;
    setUpComment();
    addViewport(0, 0, DisplayWidth, DisplayHeight, 0, 0, 0, 0, nullptr, 0, 0);
    selectChart(session.chosenDifficulty);
    const double beat = 60000 / session.songToPlay.bpm;
    // At least 1 ms, or the tick loop of update would never end.
    tickLength = static_cast<uint16_t>(std::clamp(beat * 0.25, 1.0, 65535.0));
    padX = 0;
    setUpLifeBar();
    // Reversed, the pads stand at the far end of the lanes, the life bar where it was.
    if (reverse) padX = DisplayWidth - CellSize;
    setUpPads();
    setUpTemplates();
    loadCommandsOr("./res/commandsgp2x", gameCommands());
    held.fill(0);
    noFail = session.options.noFail;
    nextTick = tickLength;
    tickCount = 0;
    if (!playback) openMusic();
    if (!playback) log("unable to play the music file:" + session.songToPlay.musicPath + "\n");
    // Steps long after the music can never be reached: they cost memory and
    // the object pass only. The music still decoding, its headers tell its length.
    const SongInfo& song = session.songToPlay;
    const double musicMs = hasMusic(song) ? musicLengthMs(song) : probeMusicMs(song.musicPath);
    songLengthMs = musicMs > 0 ? truncateToInt(musicMs) : 0;
    const size_t late = dropItemsAfterMusic(session.songToPlay, musicMs);
    if (late > 0) logf("%lu steps more than 10 s after the music's end left out\n", static_cast<unsigned long>(late));
    // Song time 0 is the moment the music is heard: the buffers' latency
    // after it is played, and the offset beyond.
    songPlaying = playSong();
    songStart = playback ? playback->ticksAt(0) : ticks();
    countUnits();
    setUpScroll();
    moveScroll();
    spawnDue();
    return true;
}

void StepGame::countUnits() {
    uint32_t holds = 0;
    std::set<double> tapTimes;  // a jump's taps share their time
    if (chart) {
        for (StepSongItem* item : *chart) {
            const int d = item->getDirection();
            if (d < DirectionLeft || d > DirectionRight || !std::isfinite(item->getTime())) continue;
            if (item->kind == ItemTap) tapTimes.insert(item->getTime());
            if (item->kind == ItemHold) ++holds;
        }
    }
    scorekeeper.setUnits(static_cast<uint32_t>(tapTimes.size()), holds);
}

void StepGame::openMusic() {
    const PracticeRate rate = session.options.rate;
    // A chunk decoded whole plays at the normal rate only.
    if (hasMusic(session.songToPlay) && rate.normal()) {
        playback = SongPlayback::ofChunk(session.songToPlay.music);
    } else {
        playback = SongPlayback::open(session.songToPlay.musicPath, rate);
        if (playback) playback->decodeLead();
    }
}

void StepGame::idle() {
    if (playback) playback->decodeAhead();
}

void StepGame::setUpComment() {
    KivSurface* sheet = loadSheet("./res/judgenote.bmp", true);
    const int height = sheet->surface ? sheet->surface->h : 0;
    comment = new StepComment;
    for (int k = 0; k < CommentFrames; ++k) {
        comment->addFrame(Frame{sheet, CommentCellWidth * k, 0, CommentCellWidth, height});
    }
    // Reversed, the judgement and the counts stand near the top of the
    // lanes, away from the pads, in the same order.
    const int shift = reverse ? ReverseCommentX - CommentX : 0;
    comment->setPosition(CommentX + shift, ScreenHeight / 2 - height / 2);
    comment->shown = 0;
    if (!addObject(comment, CommentLayer)) comment = nullptr;
    scorekeeper.comment = comment;
    KivSurface* turned = turnedFontSheet(*this);
    const int middle = ScreenHeight / 2;
    comboNumber.place(*this, turned, 5, ComboX + shift, middle, CountLayer);
    placeSidewaysWord(*this, turned, "combo", ComboWordX + shift, middle, CountLayer, comboWord);
    scoreNumber.place(*this, turned, 7, ScoreX + shift, middle, CountLayer);
    setUpSpeedText(turned);
}

void StepGame::setUpSpeedText(KivSurface* turned) {
    // In the player's view the lanes' lower left corner, or the upper one
    // in reverse, away from the pads.
    const std::string text = speed.text();
    const int centreY = ScreenHeight - SpeedTextMargin - static_cast<int>(text.size()) * SpeedGlyph / 2;
    std::vector<StepItem*> letters;
    placeSidewaysWord(*this, turned, text, reverse ? SpeedTextReverseX : SpeedTextX, centreY, CountLayer, letters);
    for (StepItem* letter : letters) letter->shown = 1;
}

void StepGame::showCounts() {
    const bool combo = scorekeeper.combo() >= ComboShownFrom;
    comboNumber.show(scorekeeper.combo(), combo);
    for (StepItem* letter : comboWord) letter->shown = combo;
    scoreNumber.show(static_cast<uint32_t>(scorekeeper.score()), true);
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
    // Roll and mine sheets are loaded only for a chart that has them: most
    // charts have neither, and every sheet costs the scene's set-up time.
    if (std::any_of(chart->begin(), chart->end(), isRoll)) {
        KivSurface* rollBodySheet = loadSheet("./res/roll2.bmp", true);
        KivSurface* rollEndSheet = loadSheet("./res/rollend2.bmp", true);
        for (int k = 0; k < ArrowFrames; ++k) {
            const int q = k / 4, r = k % 4;
            rollBody.addFrame(Frame{rollBodySheet, 128 * q, 192 - 64 * r, 2 * CellSize, CellSize});
            rollEnd.addFrame(Frame{rollEndSheet, 64 * q, 192 - 64 * r, CellSize, CellSize});
        }
    }
    if (mines->empty()) return;
    KivSurface* mineSheet = loadSheet("./res/mine.bmp", true);
    for (int k = 0; k < ArrowFrames; ++k) {
        mineTemplate.addFrame(Frame{mineSheet, 64 * (k % 4), 64 * (k / 4), CellSize, CellSize});
    }
    KivSurface* flashSheet = loadSheet("./res/mineflash.bmp", true);
    for (int d = DirectionLeft; d <= DirectionRight; ++d) {
        auto* flash = new StepFlash;
        for (int k = 0; k < 4; ++k) flash->addFrame(Frame{flashSheet, 64 * k, 0, CellSize, CellSize});
        flash->setPosition(padX, LaneY[d]);
        flash->shown = 0;
        flashes[d] = addObject(flash, CommentLayer) ? flash : nullptr;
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
    // The mixer lets go of the samples before they are gone.
    playback.reset();
    ::stopMusic();
    devices().haltChannels();
    return Scene::end();
}

bool StepGame::playMusic(const std::string&, uint16_t) { return true; }

void StepGame::selectChart(const ChartId& id) {
    // A song of no chart plays an empty one: nothing to step on, to its end.
    static Chart none;
    const int index = session.songToPlay.nearestChart(id);
    Chart& picked = index < 0 ? none : session.songToPlay.charts[static_cast<size_t>(index)];
    chosenChart = index < 0 ? id : ChartId(picked.kind, picked.description);
    chartRating = picked.rating;
    chart = &picked.items;
    mines = &picked.mines;
    nextMine = 0;
    timeline = picked.scroll.get();
}

int32_t StepGame::elapsed() const { return songTimeAt(ticks()); }

int32_t StepGame::songTimeAt(uint32_t at) const {
    return playback ? playback->songTimeAt(at) : static_cast<int32_t>(at - songStart);
}

bool StepGame::playSong() { return playback && playback->start(session.options.audioOffsetMs); }

std::string StepGame::songKeyOfRound() const { return songKey(session.songToPlay.folder); }

// The first hand-over of a frame wins: once running is cleared, later ones do nothing.
void StepGame::quit() { leave(true); }

void StepGame::leave(bool played) {
    if (!running) return;
    if (played) {
        // Left with Back: played, but nothing reached counts.
        session.scores.notePlayed(songKeyOfRound(), chosenChart);
        session.scores.save();
    }
    makeSongSelect(session, session.chosenMix);
    running = false;
}

void StepGame::endGame(bool won) {
    if (!running) return;
    RoundResult result;
    result.won = won;
    result.log = scorekeeper.log();
    result.summary = result.log.summary();
    const JudgementSummary& summary = result.summary;
    result.score = scorekeeper.score();
    result.grade = gradeFor(result.score, !won, summary.perfectOrBetterOnly());
    result.fullCombo = won && summary.fullCombo() && scorekeeper.hasUnits();
    result.title = session.songToPlay.title;
    result.artist = session.songToPlay.artist;
    result.songLengthMs = songLengthMs;
    result.difficulty = chosenChart;
    result.rating = chartRating;
    result.holds = scorekeeper.holds();
    result.mines = static_cast<uint32_t>(mines->size());
    result.speed = speed;
    result.noFail = noFail;
    result.reverse = reverse;
    result.lifeLeft = scorekeeper.isAlive();
    result.rateHundredths = static_cast<uint16_t>(playback ? playback->practiceRate().percent() : PracticeRate::NormalPercent);
    if (result.keepsBest()) {
        FinishedGame finished;
        finished.score = result.score;
        finished.grade = result.grade;
        finished.fullCombo = result.fullCombo;
        finished.cleared = !noFail;
        result.newRecord = session.scores.noteFinished(songKeyOfRound(), chosenChart, finished);
    } else {
        session.scores.notePlayed(songKeyOfRound(), chosenChart);
    }
    session.scores.save(&result.saveProblem);
    logf("score: %ld, grade %s%s%s\n", static_cast<long>(result.score), gradeText(result.grade),
         result.fullCombo ? ", full combo" : "", result.newRecord ? ", new record" : "");
    if (result.mines > 0) {
        logf("mines: %u of %u hit\n", static_cast<unsigned>(summary.minesHit), static_cast<unsigned>(result.mines));
    }
    log(timingLine(summary.timing));
    makeResults(session, result);
    running = false;
}

bool StepGame::update() {
    if (!Scene::update()) return false;
    // Dated now, before the song's clock can be held for its decode.
    panels.take(*this, [this](uint32_t at) { return songTimeAt(at); });
    // A song whose music could not be played was never played: back to the
    // song select as the quit button goes, rather than a win with nothing counted.
    if (!songPlaying) {
        leave(false);
        return true;
    }
    // The clock held while the decode caught up holds the pads' blink too:
    // it keeps to the song's time.
    playback->follow();
    songStart = playback->ticksAt(0);
    // Under no fail the song plays to its end whatever the life.
    if (!scorekeeper.isAlive() && !noFail) endGame(false);
    if (!playback->playing()) endGame(true);
    candidateHolds.fill(nullptr);
    moveScroll();
    spawnDue();
    // Before the misses: a press in time is judged however late its frame.
    judgePresses();
    const int32_t now = elapsed();
    while (now > nextTick) {
        ++tickCount;
        nextTick += tickLength;
        scorekeeper.scrollFill();
    }
    const int frameCount = static_cast<int>(arrowTemplates[0].frames.size());
    if (frameCount > 0 && tickCount >= frameCount) tickCount = static_cast<uint16_t>(tickCount % frameCount);
    moveObjects();
    if (std::any_of(candidateHolds.begin(), candidateHolds.end(), [](StepHold* h) { return h; })) {
        judgeHolds();
    }
    showCounts();
    held.fill(0);
    return true;
}

void StepGame::moveObjects() {
    for (int i = objectCount() - 1; i >= 0; --i) {
        StepItem* item = objectAt(static_cast<uint16_t>(i))->asItem();
        if (!item) continue;
        if (item->kind == KindArrow) {
            auto* arrow = static_cast<StepArrow*>(item);
            const int d = arrow->mark.distanceFrom(elapsed());
            if (d < MissLimit && !arrow->missed) missArrow(arrow);
            arrow->setX(scrollX(arrow->position, d));
            arrow->setFrame(tickCount);
            // At high tempos and speeds an arrow leaves the screen while still
            // a candidate: it stays, unseen, until its hit window is over, so
            // that the judgement never depends on the speed; leaving unjudged
            // is a miss all the same.
            if (pastScreen(*arrow) && !arrow->mark.after(elapsed() - WholeHitWindow)) {
                if (!arrow->missed) missArrow(arrow);
                removeObject(arrow);
            }
        } else if (item->kind == KindMine) {
            auto* mine = static_cast<StepMine*>(item);
            if (!mine->crossed && mine->mark.notAfter(elapsed()) && crossMine(mine)) continue;
            mine->setX(scrollX(mine->position, mine->mark.distanceFrom(elapsed())));
            mine->setFrame(tickCount);
            if (mine->crossed && pastScreen(*mine)) removeObject(mine);
        } else if (item->kind == KindHoldPiece) {
            auto* piece = static_cast<StepHold*>(item);
            const int d = piece->startMark.distanceFrom(elapsed());
            if (piece->roll) {
                // A roll is judged once, on its head; its other pieces only
                // scroll (one whose head the full list refused simply ends).
                if (piece->leads) {
                    driveRoll(piece);
                } else if (!piece->head && piece->endMark.before(elapsed())) {
                    piece->finished = 1;
                }
            } else if (!piece->finished && piece->startMark.before(elapsed())) {
                if (piece->endMark.after(elapsed())) {
                    if (piece->direction >= DirectionLeft && piece->direction <= DirectionRight) {
                        candidateHolds[piece->direction] = piece;
                    }
                } else {
                    piece->finished = 1;
                    judge(HoldOK, truncateToInt(piece->endMark.ms()), NoPress, piece->wholeHoldFinished());
                }
            }
            piece->setX(scrollX(piece->startPosition, d, piece->frames.empty() ? CellSize : piece->frames[0].width));
            // A finished piece that has scrolled entirely off the screen
            // past the pads goes like an arrow; the head stays until the last of its pieces.
            if (piece->finished && pastScreen(*piece)) removePiece(piece);
        }
    }
}

bool StepGame::crossMine(StepMine* mine) {
    mine->crossed = 1;
    const int d = mine->direction;
    // Its panel as it stood at the mine's own time, not at the frame's.
    if (!panels.downAt(d, mine->time)) return false;  // avoided: nothing to say
    judge(MineHit, truncateToInt(mine->time));
    if (flashes[d]) flashes[d]->start();
    removeObject(mine);
    return true;
}

void StepGame::driveRoll(StepHold* head) {
    if (head->finished || !head->startMark.before(elapsed())) return;
    const int d = head->direction;
    for (const PanelInput::Press& press : panels.presses()) {
        if (press.direction == d) head->lastPress = std::max<double>(head->lastPress, press.at);
    }
    // The gap is measured up to the roll's end at most: the frame that
    // passes the end may come a little after it.
    const int32_t now = elapsed();
    const bool ended = !head->rollEnd.after(now);
    const double until = ended ? std::min<double>(now, head->rollEnd.ms()) : now;
    if (until - head->lastPress > RollGapMs) {
        judge(HoldNG, truncateToInt(until));
        head->finishHold();
        head->setHoldState(HoldBroken);
    } else if (ended) {
        judge(HoldOK, truncateToInt(head->rollEnd.ms()), NoPress, true);
        head->finishHold();
        head->setHoldState(HoldIdle);
    } else {
        head->setHoldState(now - head->lastPress < RollGapMs / 2 ? HoldHeld : HoldIdle);
    }
}

void StepGame::missArrow(StepArrow* arrow) {
    judge(Missed, arrow->wholeTime);
    arrow->missed = 1;
}

int StepGame::scrollX(ScrollPosition position, int msAhead, int width) const {
    // Far from the pads an object is held well outside the screen, so that
    // x never overflows and the 16-bit drawing offset never wraps around.
    const int offset = std::clamp(frame.offset(position, msAhead), -ScrollLimit, ScrollLimit);
    // Reversed, an object reaches from its place toward the near end of
    // the lanes, as it reaches away from it otherwise.
    return reverse ? padX - offset + CellSize - width : padX + offset;
}

bool StepGame::pastScreen(const StepItem& item) const {
    return reverse ? item.x >= DisplayWidth : item.x + item.width < 0;
}

ScrollPosition StepGame::positionOf(double beat) const { return timeline ? timeline->positionOf(beat) : 0; }

void StepGame::setUpScroll() {
    cursor = {};
    std::vector<double> times;
    std::vector<ScrollPosition> positions;
    if (chart) {
        for (StepSongItem* item : *chart) {
            times.push_back(item->getTime());
            positions.push_back(positionOf(item->getBeat()));
        }
    }
    itemReach.build(times, positions);
    nextItem = 0;
    times.clear();
    positions.clear();
    for (const Mine& mine : *mines) {
        times.push_back(mine.time);
        positions.push_back(positionOf(mine.beat));
    }
    mineReach.build(times, positions);
    // A constant speed's frame stays as it is; without a timeline (a chart
    // of no timed steps) the song's first tempo stands for the chart's, x1
    // 64 pixels a beat of it.
    if (speed.isConstant()) {
        frame = ScrollFrame::constant(speed.pixelsPerSecond());
    } else if (!timeline) {
        frame = ScrollFrame::constant(truncateToInt(PixelsPerBeat * session.songToPlay.bpm / 60 * speed.quarters() / 4));
    }
}

void StepGame::moveScroll() {
    if (speed.isConstant() || !timeline) return;
    const ScrollTimeline::Moment now = timeline->at(elapsed(), cursor);
    frame = speed.frame(now);
    speedFactor = now.speedFactor;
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
    const int32_t now = elapsed();
    // Within the hit window every step is there, so that an early press
    // finds its arrow whatever the scroll; beyond it a step comes once it
    // may stand within a screen of the pads.
    const double horizon = static_cast<double>(now) + HitWindow;
    const auto due = [&](const SpawnReach& reach, size_t step, double time) {
        if (horizon > time) return true;
        const int32_t msAhead = SongMark(time).distanceFrom(now);
        return time <= now + SpawnReach::ReachMs && reach.mayShow(step, frame, msAhead, -SpawnDistance, SpawnDistance);
    };
    while (mines && nextMine < mines->size() && due(mineReach, nextMine, (*mines)[nextMine].time)) {
        spawnMine((*mines)[nextMine], mineReach.position(nextMine));
        ++nextMine;
    }
    while (chart && !chart->empty() && due(itemReach, nextItem, chart->front()->getTime())) {
        StepSongItem* item = chart->front();
        if (item->kind == ItemTap) spawnArrow(item, itemReach.position(nextItem));
        if (item->kind == ItemHold) spawnHold(item);
        ++nextItem;
        delete item;
        chart->pop_front();
    }
}

void StepGame::spawnMine(const Mine& mine, ScrollPosition position) {
    if (mine.direction < DirectionLeft || mine.direction > DirectionRight || objectCount() == UINT16_MAX) return;
    if (!std::isfinite(mine.time)) return;
    auto* object = new StepMine(mineTemplate);
    object->setTime(mine.time);
    object->position = position;
    object->direction = mine.direction;
    object->setY(LaneY[mine.direction]);
    object->shown = 1;
    const double fraction = std::isfinite(mine.beat) ? mine.beat - std::trunc(mine.beat) : 0;
    object->frameOffset = static_cast<uint8_t>(truncateToInt(mineTemplate.frames.size() * fraction));
    addObject(object, ArrowLayer);
}

void StepGame::spawnArrow(StepSongItem* item, ScrollPosition position) {
    StepArrow* prototype = arrowTemplate(item->getDirection());
    if (!prototype || objectCount() == UINT16_MAX) return;
    auto* arrow = new StepArrow(*prototype);
    arrow->setTime(item->getTime());
    arrow->position = position;
    arrow->shown = 1;
    const double beat = item->getBeat();
    const double fraction = std::isfinite(beat) ? beat - std::trunc(beat) : 0;
    // Through int: a step before the chart origin has a negative fraction.
    arrow->frameOffset = static_cast<uint8_t>(truncateToInt(prototype->frames.size() * fraction));
    addObject(arrow, ArrowLayer);
}
