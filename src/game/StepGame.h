// The scene in which a song is played: the song clock, arrows and holds
// spawned as they come into view and scrolled to the pads (by the chart's
// beats at the player's speed, or at a constant speed), the judgement of
// the player's presses, the life bar, and the hand-over to the results.
#pragma once

#include "Scorekeeper.h"
#include "SpawnReach.h"
#include "StepArrow.h"
#include "StepFlash.h"
#include "StepHold.h"
#include "SidewaysNumber.h"
#include "StepMine.h"
#include "framework/PanelInput.h"
#include "framework/Scene.h"
#include "charts/Chart.h"
#include "charts/ScrollFrame.h"
#include "charts/StepSongItem.h"
#include "session/Session.h"
#include "session/SongPlayback.h"
#include "library/ScrollSpeed.h"

#include <array>
#include <list>
#include <memory>

class StepComment;
class StepSongItem;

// Gameplay layout and timing constants.
namespace gameplay {
constexpr int32_t CountLayer = 1;  // the combo and score, under everything that moves
constexpr int32_t PadLayer = 2;
constexpr int32_t HoldLayer = 5;
constexpr int32_t ArrowLayer = 6;
constexpr int32_t CommentLayer = 10;
constexpr int32_t FillLayer = 18;
constexpr int32_t CoverLayer = 19;
constexpr int32_t BarLayer = 20;
constexpr double PixelsPerBeat = ScrollPixelsPerBeat;
constexpr int ArrowFrames = 16;
constexpr int CellSize = 64;
constexpr int ScrollLimit = 4096;  // |x - padX| of a scrolling object at most
// A step is spawned once it may stand this near the pads along the lanes,
// ahead of them or behind: a screen's length either way.
constexpr int SpawnDistance = 320;
constexpr int CommentX = 250;
constexpr int ReverseCommentX = 30;  // in reverse, away from the pads at the far end
constexpr int CommentFrames = 7;
constexpr int CommentCellWidth = 26;
// Where the combo (shown from this many on) and the running score stand:
// below the judgement in the player's view, centred across the lanes.
constexpr int ComboX = 282, ComboWordX = 292, ScoreX = 308;
constexpr uint16_t ComboShownFrom = 4;
// The speed's text in the turned font: its column, away from the pads, and
// its margin from the screen's edge.
constexpr int SpeedTextX = 310, SpeedTextReverseX = 26, SpeedTextMargin = 2, SpeedGlyph = 8;
// Lane y of each Direction's arrows and hold pieces (index 0 unused).
constexpr int LaneY[5] = {0, 184, 120, 56, -8};
}  // namespace gameplay

// What stays public: the scene's life as the frame loop and the program's
// top drive it (made, run, ended), and what the machine's drivers (tests,
// benches, the screens tool) read while it plays: the song clock, the
// judgement log and the song's playback. The rest is the scene's own.
class StepGame : public Scene {
public:
    // Plays the session's chosen song: the loading screen's playback, or,
    // given none, its own from the song (its chunk when it holds one, else
    // its music file).
    explicit StepGame(Session& session, std::unique_ptr<SongPlayback> playback = nullptr);
    ~StepGame() override;

    bool init() override;
    bool end() override;
    bool update() override;
    // Decodes the next part of the song's music.
    void idle() override;
    // Back to the song select of the chosen mix.
    void quit() override;
    // The game plays its song itself.
    bool playMusic(const std::string& path, uint16_t count) override;

    // The frame's song time: songTimeAt(ticks()).
    int32_t elapsed() const;
    // The song time at platform ticks, by the song clock, which follows the
    // sound: every press is dated by it, from the ticks its input was taken at.
    int32_t songTimeAt(uint32_t ticks) const;
    // The ticks at song time 0 by the song clock as it now stands: what a
    // press planned in song time is scheduled from.
    uint32_t songStartTicks() const { return playback ? playback->ticksAt(0) : songStart; }
    // Every judgement of the round so far.
    const JudgementLog& judgements() const { return scorekeeper.log(); }
    // The song's music and its clock; none when it could not be opened.
    const SongPlayback* songPlayback() const { return playback.get(); }

private:
    // Plays the song's chart of that id, else the nearest it has (see SongInfo::nearestChart).
    void selectChart(const ChartId& id);
    bool playSong();
    // The chart's timeline and the positions of its steps and mines, for
    // the scroll and the spawning.
    void setUpScroll();
    // This frame's scroll, from the song time (a constant one stays).
    void moveScroll();
    // Turns the chart items that come into view, or are due within the hit
    // window, into objects.
    void spawnDue();
    // The scroll position of a beat of the chart (0 without a timeline).
    ScrollPosition positionOf(double beat) const;
    void spawnArrow(StepSongItem* item, ScrollPosition position);
    void spawnHold(StepSongItem* item);
    void spawnMine(const Mine& mine, ScrollPosition position);
    // Scores the round, notes it in the scores file and hands its result
    // whole to a new results scene.
    void endGame(bool won);
    // Gives each of this frame's presses to the earliest unjudged arrow of
    // its lane whose hit window holds it, early or late, and judges the
    // steps that have all their presses.
    void judgePresses();
    void judgeHolds();
    // The tap groups and holds of the chart still to spawn, for the score.
    void countUnits();
    KivSurface* loadSheet(const char* path, bool keyed);
    void setUpComment();
    void setUpLifeBar();
    void setUpPads();
    void setUpTemplates();
    // The playback made when none was handed over, its lead decoded.
    void openMusic();
    StepArrow* arrowTemplate(int direction);
    // The earliest arrow of the lane, without a press yet, that a press at
    // song time at would judge; none when no arrow is that near.
    StepArrow* arrowForPress(int direction, int32_t at);
    // Judges the step of arrow (every arrow due at the same time) once all
    // of them have their presses: the worst error decides, once for all.
    void judgeStep(const StepArrow* arrow);
    // Scores one judgement and writes its console line from its log entry.
    void judge(uint8_t judgement, int32_t stepMs, int32_t pressMs = NoPress, bool endsHold = false);
    void moveObjects();
    void missArrow(StepArrow* arrow);
    // The combo and the score as they stand now.
    void showCounts();
    // A mine at the pads: it goes off when its panel is held in this frame;
    // true when it did (and has left the scene).
    bool crossMine(StepMine* mine);
    // One frame of a roll, judged on its head: every press restarts the gap.
    void driveRoll(StepHold* head);
    // x of an object width wide at scroll position, due msAhead song
    // milliseconds from now: right of the pads, or left of them in reverse.
    int scrollX(ScrollPosition position, int msAhead, int width = gameplay::CellSize) const;
    // Whether an object has scrolled off the screen past the pads.
    bool pastScreen(const StepItem& item) const;
    // The speed in a corner of the playfield, and the counts and judgement
    // on the side away from the pads.
    void setUpSpeedText(KivSurface* turned);
    // Takes a finished piece out of the scene (a head only once it is alone).
    void removePiece(StepHold* piece);
    // Back to the song select; played says whether the song had started.
    void leave(bool played);
    // The chart's record in the scores file, and its save.
    std::string songKeyOfRound() const;

    std::array<uint8_t, 5> held{};       // by Direction, this frame; entry 0 unused
    PanelInput panels;                   // this frame's presses and releases, in song ms
    std::array<StepHold*, 5> candidateHolds{};    // not owned: scene objects
    std::array<StepArrow, 4> arrowTemplates;  // Directions 1, 4, 3, 2
    StepHold holdBody;
    StepHold holdEnd;
    StepHold holdHead;
    StepHold rollBody;
    StepHold rollEnd;
    StepMine mineTemplate;
    SidewaysNumber comboNumber;
    SidewaysNumber scoreNumber;
    std::vector<StepItem*> comboWord;  // not owned: in the object list
    std::array<StepFlash*, 5> flashes{};  // not owned: scene objects, by Direction; entry 0 unused
    uint16_t tickCount = 0;
    uint16_t tickLength = 0;  // ms per quarter beat at the base tempo
    int32_t nextTick = 0;     // song ms: the blink keeps to the song's beat at any rate
    // Ticks at song time 0 (when the music is heard) by the clock as it
    // stood at the last frame.
    uint32_t songStart = 0;
    bool songPlaying = false;  // the music was started; without it the first frame leaves
    bool noFail = false;      // the life rule, from the settings at init
    ChartId chosenChart;      // the chart played: the one chosen, else the nearest the song has
    uint8_t chartRating = 0;  // its feet
    int32_t songLengthMs = 0;  // of the music, by its headers or its decode; 0 when unknown
    ScrollSpeed speed;     // the player's, from the options at init
    bool reverse = false;  // the pads at the far end of the lanes, from the options at init
    const ScrollTimeline* timeline = nullptr;  // not owned: the chart's; none when it has no timed steps
    ScrollTimeline::Cursor cursor;             // the frame's place along it
    ScrollFrame frame;  // this frame's: offsets from the pads along the lanes, unturned
    double speedFactor = 1;  // the chart's speed factor in this frame, tempo-following
    SpawnReach itemReach;  // of the chart's items, in their list's order
    SpawnReach mineReach;
    size_t nextItem = 0;  // how many of the chart's items were spawned: the next one's place in itemReach
    uint16_t padX = 0;
    Scorekeeper scorekeeper;
    std::list<StepSongItem*>* chart = nullptr;  // not owned: items of the session's song
    const std::vector<Mine>* mines = nullptr;   // not owned: the chart's mines, in time order
    size_t nextMine = 0;                        // the first of mines not yet spawned
    StepComment* comment = nullptr;             // not owned: in the object list
    std::unique_ptr<SongPlayback> playback;
    Session& session;  // the run's: the song, the chart chosen, the options, the scores
};
