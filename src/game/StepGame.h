// The scene in which a song is played: the song clock, arrows and holds
// spawned five beats ahead and scrolled to the pads, the judgement of the
// player's presses, the life bar, and the hand-over to the results.
#pragma once

#include "Scorekeeper.h"
#include "ScrollTable.h"
#include "StepArrow.h"
#include "StepHold.h"
#include "framework/KivMain.h"
#include "songs/StepSongItem.h"

#include <array>
#include <list>

class StepComment;
class StepSongItem;

// Gameplay layout and timing constants.
namespace gameplay {
constexpr int32_t PadLayer = 2;
constexpr int32_t HoldLayer = 5;
constexpr int32_t ArrowLayer = 6;
constexpr int32_t CommentLayer = 10;
constexpr int32_t FillLayer = 18;
constexpr int32_t CoverLayer = 19;
constexpr int32_t BarLayer = 20;
constexpr double PixelsPerBeat = 64;
constexpr int ArrowFrames = 16;
constexpr int CellSize = 64;
constexpr int ArrowRemoveX = -64;  // an arrow left of this is removed
constexpr int ScrollLimit = 4096;  // |x - padX| of a scrolling object at most
constexpr int CommentX = 250;
constexpr int CommentFrames = 7;
constexpr int CommentCellWidth = 26;
// Lane y of each Direction's arrows and hold pieces (index 0 unused).
constexpr int LaneY[5] = {0, 184, 120, 56, -8};
}  // namespace gameplay

class StepGame : public KivMain {
public:
    StepGame();
    ~StepGame() override;

    bool init() override;
    bool end() override;
    bool update() override;
    // Back to the song select of the chosen mix.
    void quit() override;
    // The game plays its song itself.
    bool playMusic(const std::string& path, uint16_t count) override;

    void selectChart(int difficulty);
    // Song milliseconds since the music started.
    int32_t elapsed() const;
    bool playSong();
    // Turns the chart items before the look-ahead horizon into objects.
    void spawnDue();
    void spawnArrow(StepSongItem* item);
    void spawnHold(StepSongItem* item);
    // Hands the counts to a new results scene.
    void endGame(bool won);
    void judgeArrows();
    void judgeHolds();
    void removeJudged();

    std::array<uint8_t, 5> held{};       // by Direction; entry 0 unused
    std::array<uint8_t, 4> prevHeld{};   // Directions 1 to 4
    std::array<int32_t, 5> pressTime{};  // song ms of each press's first frame
    std::array<StepArrow*, 5> candidateArrows{};  // not owned: scene objects
    std::array<StepHold*, 5> candidateHolds{};    // not owned: scene objects
    std::array<StepArrow, 4> arrowTemplates;  // Directions 1, 4, 3, 2
    StepHold holdBody;
    StepHold holdEnd;
    StepHold holdHead;
    uint16_t tickCount = 0;
    uint16_t tickLength = 0;  // ms per quarter beat at the base tempo
    uint32_t nextTick = 0;
    uint32_t songStart = 0;  // ticks at song time 0: when the music is heard
    bool songPlaying = false;  // the music was started; without it the first frame leaves
    double pixelsPerMs = 0;
    ScrollTable scroll;  // scrollX's offsets, for pixelsPerMs
    uint16_t padX = 0;
    Scorekeeper scorekeeper;
    std::list<StepSongItem*>* chart = nullptr;  // not owned: items of SongToPlay
    StepComment* comment = nullptr;             // not owned: in the object list

private:
    KivSurface* loadSheet(const char* path, bool keyed);
    void setUpComment();
    void setUpLifeBar();
    void setUpPads();
    void setUpTemplates();
    StepArrow* arrowTemplate(int direction);
    void moveObjects();
    void missArrow(StepArrow* arrow);
    // x of an object due msAhead song milliseconds from now.
    int scrollX(int msAhead) const;
    // Takes a finished piece out of the scene (a head only once it is alone).
    void removePiece(StepHold* piece);
};
