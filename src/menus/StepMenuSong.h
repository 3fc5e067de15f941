// The song select of one mix: a ring of titles around the highlighted song,
// its looping preview, its artist, tempo, length and step count, the
// difficulty among the charts it has, the rating as feet and a number with
// the chart's best score and grade, the song's banner, and the player's
// speed and life options.
#pragma once

#include "menuparts/BannerStrip.h"
#include "menuparts/StepMenu.h"
#include "framework/StepItem.h"
#include "charts/SongInfo.h"
#include "library/SongDetails.h"
#include "music/MusicPreview.h"
#include "session/Session.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Characters of a row of the list: the width of the background's bar, well
// inside the screen's edges.
constexpr size_t ListCharacters = 34;

// A song's row in the list, in the font's characters: its title, and its
// subtitle after it when both fit in the row (each as the player reads it,
// SongListOrder.h); a title too long for the row is cut with "..." (rows
// of ListCharacters).
std::string songRowText(const SongInfo& song);
// The options row: "x1.5  Life normal  By title", then "Reverse" and the
// practice rate ("0.75x") when they are chosen.
std::string optionsText(const PlayerOptions& options);
// "0.75x", "1.00x".
std::string rateText(PracticeRate rate);

class StepMenuSong : public StepMenu {
public:
    // The songs of the mix; choosing one sets the session's song and difficulty.
    StepMenuSong(Session& session, const std::string& mixName);
    bool init() override;
    // A menu frame; then starts the preview again at its sample start when
    // its stretch is over.
    bool update() override;
    // After the first frame: learns the length and step counts of the song
    // highlighted on entering; after that, reads the highlighted song's
    // banner once its row has settled.
    void idle() override;
    // Back to the mix select.
    void quit() override;
    void onMenuCommand(MenuEntry* entry, CommandRecord* command) override;
    // Restarts the preview of the entry's song (played once, looped by
    // update) and scrolls the ring around it.
    void previewSong(MenuEntry* entry);
    // Scrolls the ring so that entry is in the middle, its title scrolling
    // when it is too long.
    void turnRingTo(MenuEntry* entry);
    void showFeet(uint16_t songIndex);
    // The rolls and mines of the song's chart at the difficulty shown, once
    // learnt, and the best score and grade reached on it.
    void showRecord(uint16_t songIndex);
    // The options row at the top.
    void showOptions();
    // The highlighted song's artist, tempo, length and step count, below the
    // ring; on entering the mix, the length and count show as "-:--" and
    // none until the next frame has learnt them.
    void showDetails(uint16_t songIndex);
    // The chart shown and played for the song, by its place in the song's
    // charts: the chosen one when the song has it, else the nearest it has
    // (see SongInfo::nearestChart); -1 for a song of no chart.
    int shownChart(uint16_t songIndex) const;

    std::string mixPath;
    // Header-only copies, in the folder's listing order. The list's entries
    // hold them in the player's order: an entry's index is its song's place here.
    std::vector<SongInfo> songs;
    ChartId difficulty;                  // the chart chosen on this screen
    StepItem* difficultyItem = nullptr;  // not owned: in the object list
    std::vector<SceneObject*> editGlyphs;  // an Edit's description over the strip; not owned: in the object list
    std::array<StepItem*, 10> feet{};    // not owned: in the object list
    std::vector<SceneObject*> ratingGlyphs;  // the rating's number beside the feet; not owned: in the object list
    BannerStrip banner;  // the highlighted song's banner, above its rows
    std::vector<SceneObject*> recordGlyphs;   // not owned: in the object list
    std::vector<SceneObject*> optionsGlyphs;  // not owned: in the object list
    std::vector<SceneObject*> artistGlyphs;   // not owned: in the object list
    std::vector<SceneObject*> detailsGlyphs;  // not owned: in the object list
    std::string optionsProblem;  // why the options could not be stored, shown in their row

private:
    Session& session;

    void changeDifficulty(int step);
    // The strip's name of a kind, or an Edit's description in the font over it.
    void showChartName(const ChartId& id);
    // Applies change to the session's options and shows them; stored ones
    // are written to the settings file in the next frame that holds no
    // speed button (storeOptions).
    void changeOptions(const std::function<void(PlayerOptions&)>& change, bool stored = true);
    // Writes the options to the settings file when they changed since the last time.
    void storeOptions();
    // Whether an input of the menus map holds command in this frame.
    bool isHeld(uint16_t command) const;
    // One step of the speed or the rate, held at either end.
    void stepSpeed(int step);
    void stepRate(int step);
    void nextOrder();
    // Puts the songs into the entries in the options' order, the
    // highlighted song staying highlighted.
    void arrangeList();
    // The entry that holds songs[songIndex]; the first when none does.
    uint32_t entryOfSong(uint32_t songIndex) const;
    // Replaces the glyphs of a row with text's.
    void redrawRow(std::vector<SceneObject*>& glyphs, const std::string& text, int x, int y, int align);
    // Stops what plays and starts the song's preview at its sample start.
    void playPreview(const SongInfo& song);
    // Moves an entry's row to y, drawing its text when it comes into view the first time.
    void placeRow(MenuEntry& entry, int y);
    // The tempo, length and step-count row.
    void showTempoRow(uint16_t songIndex);

    // A text too long for its row, scrolled through it a character at a time.
    struct Marquee {
        std::string text;  // in the font's characters, whole; empty: nothing scrolls
        size_t offset = 0;
        uint32_t nextStep = 0;  // ticks
    };
    // Starts the marquee on the text when it is longer than a row.
    void startMarquee(Marquee& marquee, const std::string& fontChars);
    // The row's window of the text once its next step is due; false when none is.
    bool stepMarquee(Marquee& marquee, std::string& window);
    // Redraws an entry's label in the look it has.
    void relabel(MenuEntry& entry, const std::string& fontChars);

    Marquee titleMarquee, artistMarquee;
    MenuEntry* marqueeEntry = nullptr;  // the entry whose title scrolls; not owned: menuList's
    MusicPreview preview;           // the highlighted song's music
    bool previewPending = false;    // the highlighted song's preview waits for the next frame
    bool listShown = false;         // the first frame, the list alone, is drawn
    bool optionsChanged = false;    // the stored options changed since they were last written
};
