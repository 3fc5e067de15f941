#include "StepMenuSong.h"

#include "StepLoading.h"
#include "StepMenuMix.h"
#include "menuparts/SongListOrder.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"
#include "platform/Platform.h"
#include "library/BannerFinder.h"
#include "scores/Scores.h"
#include "library/Settings.h"
#include "library/SongDetails.h"
#include "library/SongLibrary.h"
#include "storage/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int32_t ItemLayer = 10;
constexpr int TitleX = 160;
// The list: the highlighted row in the middle of the background's bar, the
// rows around it 10 pixels apart, between the options row and the banner
// strip with a gap to either.
constexpr int ListMiddleY = 80;
constexpr int TitleRowHeight = 10;
constexpr int TopRowLimit = 34;      // a row above must lie lower than this
constexpr int BottomRowLimit = 120;  // a row below must lie at or above this
constexpr int ParkedY = -20;
// The banner strip, between the list and the song's own rows.
constexpr int BannerX = 64, BannerY = 132, BannerWidth = 192, BannerHeight = 42;
constexpr int DifficultyX = 0, DifficultyY = 214, DifficultyWidth = 122, DifficultyHeight = 24;
// The strip's frames: none, BASIC to SMANIAC, BEGINNER. An Edit shows no
// frame but its description, cut to the strip's width in the font.
constexpr int DifficultyFrames = 6, BeginnerFrame = 5;
constexpr size_t EditNameCharacters = DifficultyWidth / 8;
constexpr int EditNameY = DifficultyY + 8;
constexpr int FeetX = 215, FeetY = 217, FootWidth = 10, FootHeight = 17;
// The rating's number, right-aligned just left of the feet: a rating past
// the ten feet still reads as itself.
constexpr int RatingX = FeetX - 4, RatingY = FeetY + 4;
// The feet sheet: a lit and an unlit foot of each kind, none and BASIC to
// SMANIAC, then Beginner's and the Edits'.
constexpr int FootFrames = 14;
int footFrame(Difficulty kind, bool lit) {
    const int pair = kind == Beginner ? 5 : kind == Edit ? 6 : isKnownKind(kind) ? kind : 0;
    return 2 * pair + (lit ? 0 : 1);
}
// The options row above the ring; the highlighted song's three rows below
// it: its artist, its details, the best of its chart.
constexpr int OptionsX = 160, OptionsY = 24;
constexpr int ArtistY = 177, DetailsY = 188, RecordY = 199;
// Where an empty mix says why, in the list's place, a row each.
constexpr int EmptyY = 44, EmptyRowHeight = 12;
// A title or an artist longer than this scrolls inside the bar's width.
constexpr size_t BarCharacters = ListCharacters;
// A marquee waits this long at either end, and moves a character per step.
constexpr uint32_t MarqueePauseMs = 1500, MarqueeStepMs = 250;

// "BPM 150", or "BPM 95-190" for a song whose tempo changes.
std::string tempoText(const SongInfo& song) {
    const long low = std::lround(song.lowestBpm), high = std::lround(song.highestBpm);
    return "BPM " + std::to_string(low) + (high != low ? "-" + std::to_string(high) : "");
}

// "1 roll", "2 mines".
std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "m:ss", or "-:--" while the length is not known.
std::string lengthText(double seconds) {
    if (!(seconds >= 0)) return "-:--";
    const long whole = std::lround(seconds);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

std::string songRowText(const SongInfo& song) {
    const std::string& title = shownTitle(song);
    if (!shownSubtitle(song).empty()) {
        const std::string both = fontText(withoutTrailingSpaces(title) + " " + shownSubtitle(song));
        if (both.size() <= ListCharacters) return both;
    }
    return fittedRow(title, ListCharacters);
}

std::string rateText(PracticeRate rate) {
    char text[16];
    snprintf(text, sizeof text, "%d.%02dx", rate.percent() / 100, rate.percent() % 100);
    return text;
}

std::string optionsText(const PlayerOptions& options) {
    std::vector<std::string> parts = {options.speed.text(),
                                      options.noFail ? "No fail" : "Life normal",
                                      std::string("By ") + songOrderName(options.order)};
    if (options.reverse) parts.push_back("Reverse");
    if (!options.rate.normal()) parts.push_back(rateText(options.rate));
    // Two spaces apart, or one where two would pass the row.
    std::string text;
    for (const char* gap : {"  ", " "}) {
        text.clear();
        for (const std::string& part : parts) text += (text.empty() ? "" : gap) + part;
        if (text.size() <= RowCharacters) break;
    }
    return text;
}

StepMenuSong::StepMenuSong(Session& session, const std::string& mixName)
    : mixPath("songs/" + mixName + "/"),
      banner(BannerX, BannerY, BannerWidth, BannerHeight),
      session(session) {}

bool StepMenuSong::init() {
    if (!StepMenu::init()) return false;
    auto* background = new KivSurface;
    background->load("./res/menusong.bmp");
    setBackground(background);

    auto* strip = new KivSurface;
    strip->load("./res/difficulty.bmp");
    strip->setColorKey(255, 0, 0);
    surfaces.push_back(strip);
    difficultyItem = new StepItem;
    for (int k = 0; k < DifficultyFrames; ++k) {
        difficultyItem->addFrame(Frame{strip, 0, DifficultyHeight * k, DifficultyWidth, DifficultyHeight});
    }
    difficultyItem->setPosition(DifficultyX, DifficultyY);
    difficultyItem->shown = 1;
    difficulty = session.chosenDifficulty;
    // A refused object is gone: the screen then goes on without it.
    if (!addObject(difficultyItem, ItemLayer)) difficultyItem = nullptr;
    showChartName(difficulty);

    auto* footSheet = new KivSurface;
    footSheet->load("./res/feet.bmp");
    surfaces.push_back(footSheet);
    StepItem prototype;
    for (int k = 0; k < FootFrames; ++k) prototype.addFrame(Frame{footSheet, FootWidth * k, 0, FootWidth, FootHeight});
    prototype.setPosition(FeetX, FeetY);
    prototype.shown = 1;
    for (size_t i = 0; i < feet.size(); ++i) {
        feet[i] = new StepItem(prototype);
        feet[i]->setPosition(FeetX + FootWidth * static_cast<int>(i), FeetY);
        if (!addObject(feet[i], ItemLayer)) feet[i] = nullptr;
    }

    std::vector<std::string> names;
    listDirectory(names, mixPath, "");
    std::string firstProblem;
    // Read in place: the list is never reallocated, so no song is copied.
    songs.reserve(names.size());
    for (const std::string& name : names) {
        SongProblem problem = SongProblem::None;
        songs.emplace_back();
        if (loadSong(songs.back(), mixPath + name, true, &problem)) continue;
        songs.pop_back();
        if (firstProblem.empty()) firstProblem = problemInBrief(problem, name);
    }
    if (songs.empty()) {
        // An empty list would say nothing: the first folder's trouble, as the checker words it.
        std::vector<SceneObject*> said;
        if (firstProblem.empty()) {
            font.drawText(NoSongFolders, TitleX, EmptyY, AlignCentre, 0, &said, 1);
        } else {
            // A long folder name takes the sentence onto more rows.
            int y = EmptyY;
            for (const std::string& row : wrappedRows(fontText(firstProblem + ";"), RowCharacters)) {
                font.drawText(row, TitleX, y, AlignCentre, 0, &said, 1);
                y += EmptyRowHeight;
            }
            font.drawText("run steplane-check for the details", TitleX, y, AlignCentre, 0, &said, 1);
        }
    }
    // Entries are counted in 16 bits; a mix of more songs lists the first 65535.
    if (songs.size() > UINT16_MAX) songs.resize(UINT16_MAX);
    // A row's text is drawn when the ring first brings it into view.
    menuList->entries.resize(songs.size());
    arrangeList();
    linkEntries(true);
    banner.addTo(*this, ItemLayer, static_cast<int>(songs.size()), [this](int row) {
        const SongInfo& song = songs[static_cast<size_t>(row)];
        return findBanner(song.folder, song.bannerTag);
    });
    showOptions();
    highlight(session.savedSongIndex);
    if (menuList->current) {
        // The list shows at once; the preview starts in the next frame and
        // the song's details are learnt after it.
        turnRingTo(menuList->current);
        previewPending = true;
        showFeet(static_cast<uint16_t>(menuList->current->index));
    }
    return true;
}

int StepMenuSong::shownChart(uint16_t songIndex) const { return songs[songIndex].nearestChart(difficulty); }

void StepMenuSong::showChartName(const ChartId& id) {
    const bool edit = id.kind == Edit;
    const int frame = id.kind == Beginner ? BeginnerFrame : edit || !isKnownKind(id.kind) ? 0 : id.kind;
    if (difficultyItem) difficultyItem->setFrame(frame);
    std::string name;
    if (edit) {
        name = fontText(chartName(id));
        if (name.size() > EditNameCharacters) name = name.substr(0, EditNameCharacters - 3) + "...";
    }
    redrawRow(editGlyphs, name, DifficultyX + DifficultyWidth / 2, EditNameY, AlignCentre);
}

void StepMenuSong::startMarquee(Marquee& marquee, const std::string& fontChars) {
    marquee = Marquee{};
    if (fontChars.size() <= BarCharacters) return;
    marquee.text = fontChars;
    marquee.nextStep = ticks() + MarqueePauseMs;
}

bool StepMenuSong::stepMarquee(Marquee& marquee, std::string& window) {
    if (marquee.text.empty() || static_cast<int32_t>(ticks() - marquee.nextStep) < 0) return false;
    const size_t last = marquee.text.size() - BarCharacters;
    if (marquee.offset >= last) {
        // Back to the start, after a pause at the end.
        marquee.offset = 0;
        marquee.nextStep = ticks() + MarqueePauseMs;
        window = marquee.text.substr(0, BarCharacters);
        return true;
    }
    ++marquee.offset;
    marquee.nextStep = ticks() + (marquee.offset == last ? MarqueePauseMs : MarqueeStepMs);
    window = marquee.text.substr(marquee.offset, BarCharacters);
    return true;
}

void StepMenuSong::relabel(MenuEntry& entry, const std::string& fontChars) {
    const int y = entry.glyphs.empty() ? ListMiddleY : entry.glyphs[0]->y;
    for (SceneObject* glyph : entry.glyphs) removeObject(glyph);
    font.drawText(fontChars, TitleX, y, AlignCentre, entry.selected, &entry.glyphs, 1);
}

void StepMenuSong::showDetails(uint16_t songIndex) {
    const SongInfo& song = songs[songIndex];
    const std::string& artist = shownArtist(song);
    redrawRow(artistGlyphs, fittedRow(withoutTrailingSpaces(artist), BarCharacters), TitleX, ArtistY, AlignCentre);
    startMarquee(artistMarquee, fontText(withoutTrailingSpaces(artist)));
    showTempoRow(songIndex);
}

void StepMenuSong::showTempoRow(uint16_t songIndex) {
    const SongInfo& song = songs[songIndex];
    // Learnt at once, but for the song highlighted on entering: the list shows first.
    const SongDetails* known = listShown ? &session.details.learn(song) : session.details.find(song);
    std::string text = tempoText(song) + "  ";
    const int shown = shownChart(songIndex);
    if (known && !known->musicProblem.empty()) {
        text += "music " + known->musicProblem;
    } else {
        text += lengthText(known ? known->seconds : -1);
        if (known && shown >= 0 && static_cast<size_t>(shown) < known->charts.size()) {
            text += "  " + counted(known->chart(shown).steps, "step", "steps");
        }
    }
    redrawRow(detailsGlyphs, text, TitleX, DetailsY, AlignCentre);
}

void StepMenuSong::quit() {
    if (!running) return;  // already handed over in this frame
    storeOptions();
    stopMusic();
    new StepMenuMix(session);
    running = false;
}

void StepMenuSong::previewSong(MenuEntry* entry) {
    turnRingTo(entry);
    playPreview(songs[entry->index]);
}

void StepMenuSong::playPreview(const SongInfo& song) {
    previewPending = false;
    preview.play(song.musicPath, song.sampleStart, song.sampleLength);
}

void StepMenuSong::turnRingTo(MenuEntry* entry) {
    const SongInfo& song = songs[entry->index];
    // The title that scrolled goes back to its cut row; the new one scrolls when it is long.
    if (marqueeEntry && marqueeEntry != entry && !titleMarquee.text.empty()) {
        relabel(*marqueeEntry, songRowText(songs[marqueeEntry->index]));
    }
    marqueeEntry = entry;
    startMarquee(titleMarquee, fontText(withoutTrailingSpaces(shownTitle(song))));
    const int middle = ListMiddleY;
    placeRow(*entry, middle);
    MenuEntry* up = entry;
    MenuEntry* down = entry;
    const size_t half = menuList->entries.size() / 2;
    for (size_t k = 1; k <= half; ++k) {
        const int offset = TitleRowHeight * static_cast<int>(k);
        up = up->up;
        placeRow(*up, middle - offset > TopRowLimit ? middle - offset : ParkedY);
        down = down->down;
        placeRow(*down, middle + offset <= BottomRowLimit ? middle + offset : ParkedY);
    }
}

void StepMenuSong::placeRow(MenuEntry& entry, int y) {
    if (entry.glyphs.empty()) {
        // Never shown yet: a parked row needs no pixels.
        if (y != ParkedY) {
            font.drawText(songRowText(songs[entry.index]), TitleX, y, AlignCentre, entry.selected, &entry.glyphs, 1);
        }
        return;
    }
    for (SceneObject* glyph : entry.glyphs) glyph->setY(y);
}

bool StepMenuSong::update() {
    if (!StepMenu::update()) return false;
    // A held step of the speed is stored once it is let go, not at every step.
    if (optionsChanged && !isHeld(MenuSlower) && !isHeld(MenuFaster)) storeOptions();
    if (running && menuList->current) {
        // A held scroll starts no preview at each song it passes: only where it stops.
        if (previewPending && listShown && !isHeld(MenuUp) && !isHeld(MenuDown)) {
            playPreview(songs[menuList->current->index]);
        } else if (!previewPending) {
            preview.keepLooping();
        }
    }
    std::string window;
    if (marqueeEntry && stepMarquee(titleMarquee, window)) relabel(*marqueeEntry, window);
    if (stepMarquee(artistMarquee, window)) redrawRow(artistGlyphs, window, TitleX, ArtistY, AlignCentre);
    return true;
}

void StepMenuSong::idle() {
    // The first frame shows the list alone.
    if (!listShown) {
        listShown = true;
        return;
    }
    if (!running || !menuList->current) return;
    const auto index = static_cast<uint16_t>(menuList->current->index);
    if (session.details.find(songs[index])) {
        banner.idle();
        return;
    }
    session.details.learn(songs[index]);
    showTempoRow(index);
    showRecord(index);
}

void StepMenuSong::showFeet(uint16_t songIndex) {
    const int shown = shownChart(songIndex);
    const SongInfo& song = songs[songIndex];
    const ChartId id = shown >= 0 ? song.charts[static_cast<size_t>(shown)].id() : difficulty;
    showChartName(id);
    const uint8_t rating = shown >= 0 ? song.charts[static_cast<size_t>(shown)].rating : 0;
    for (size_t i = 0; i < feet.size(); ++i) {
        if (feet[i]) feet[i]->setFrame(footFrame(id.kind, i < rating));
    }
    redrawRow(ratingGlyphs, shown >= 0 ? std::to_string(rating) : "", RatingX, RatingY, AlignRight);
    banner.show(songIndex);
    // The details first: the record's row shows the rolls and mines they count.
    showDetails(songIndex);
    showRecord(songIndex);
}

void StepMenuSong::redrawRow(std::vector<SceneObject*>& glyphs, const std::string& text, int x, int y,
                             int align) {
    for (SceneObject* glyph : glyphs) removeObject(glyph);
    glyphs.clear();
    font.drawText(text, x, y, align, 0, &glyphs, 1);
}

void StepMenuSong::showRecord(uint16_t songIndex) {
    const int shown = shownChart(songIndex);
    const BestRecord* record =
        shown < 0 ? nullptr : session.scores.find(songKey(songs[songIndex].folder), songs[songIndex].charts[shown].id());
    // The chart's rolls and mines when it has any, then the best reached on it.
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "  ") + part; };
    if (const SongDetails* known = session.details.find(songs[songIndex]);
        known && shown >= 0 && static_cast<size_t>(shown) < known->charts.size()) {
        const ChartDetails& chart = known->chart(shown);
        if (chart.rolls) add(counted(chart.rolls, "roll", "rolls"));
        if (chart.mines) add(counted(chart.mines, "mine", "mines"));
    }
    if (record && record->hasBest()) {
        add(std::string("best ") + gradeText(record->grade) + " " + std::to_string(record->score) +
            (record->fullCombo ? " FC" : ""));
    }
    redrawRow(recordGlyphs, fittedRow(text), TitleX, RecordY, AlignCentre);
}

void StepMenuSong::showOptions() {
    const std::string text = optionsProblem.empty() ? optionsText(session.options) : "not saved: " + optionsProblem;
    redrawRow(optionsGlyphs, fittedRow(text), OptionsX, OptionsY, AlignCentre);
}

void StepMenuSong::changeOptions(const std::function<void(PlayerOptions&)>& change, bool stored) {
    change(session.options);
    if (stored) optionsChanged = true;
    showOptions();
}

void StepMenuSong::storeOptions() {
    if (!optionsChanged) return;
    optionsChanged = false;
    optionsProblem.clear();
    writePlayerOptions(session.options, &optionsProblem);
    showOptions();
}

bool StepMenuSong::isHeld(uint16_t command) const {
    for (const CommandRecord* record : HeldCommands) {
        if (record->target == menuList->inputId && record->command == command) return true;
    }
    return false;
}

void StepMenuSong::stepSpeed(int step) {
    // Along x0.5 ... x8, C100 ... C1000, held at either end: a held button
    // never jumps from the fastest constant speed to the slowest multiple.
    changeOptions([step](PlayerOptions& options) {
        const ScrollSpeed slowest = ScrollSpeed::followingTempo(ScrollSpeed::LowestQuarters);
        const ScrollSpeed fastest = ScrollSpeed::constant(ScrollSpeed::HighestConstant);
        if (options.speed != (step < 0 ? slowest : fastest)) options.speed = options.speed.stepped(step);
    });
}

void StepMenuSong::stepRate(int step) {
    changeOptions(
        [step](PlayerOptions& options) {
            options.rate = step < 0 ? options.rate.slower() : options.rate.faster();
        },
        false);
}

void StepMenuSong::nextOrder() {
    changeOptions([](PlayerOptions& options) { options.order = nextSongOrder(options.order); });
    arrangeList();
}

uint32_t StepMenuSong::entryOfSong(uint32_t songIndex) const {
    const std::vector<MenuEntry>& entries = menuList->entries;
    for (size_t n = 0; n < entries.size(); ++n) {
        if (entries[n].index == songIndex) return static_cast<uint32_t>(n);
    }
    return 0;
}

void StepMenuSong::arrangeList() {
    std::vector<MenuEntry>& entries = menuList->entries;
    const std::vector<uint32_t> order = songListOrder(songs, session.options.order, [this](size_t song) {
        const int shown = shownChart(static_cast<uint16_t>(song));
        return shown < 0 ? 0 : songs[song].charts[static_cast<size_t>(shown)].rating;
    });
    const bool shown = menuList->current != nullptr;
    const uint32_t highlighted = shown ? menuList->current->index : 0;
    // Every row is drawn again, by the ring, with the song now in its place.
    for (MenuEntry& entry : entries) {
        for (SceneObject* glyph : entry.glyphs) removeObject(glyph);
        entry.glyphs.clear();
        entry.selected = 0;
    }
    for (size_t n = 0; n < entries.size() && n < order.size(); ++n) entries[n].index = order[n];
    if (!shown) return;
    marqueeEntry = nullptr;
    menuList->current = &entries[entryOfSong(highlighted)];
    menuList->current->selected = 1;
    turnRingTo(menuList->current);
}

void StepMenuSong::changeDifficulty(int step) {
    // Only among the charts the highlighted song has; with no song listed, freely.
    if (!menuList->current) {
        const int next = difficulty.kind + step;
        if (next < Beginner || next > SManiac) return;
        difficulty = ChartId(next);
        showChartName(difficulty);
        return;
    }
    const auto index = static_cast<uint16_t>(menuList->current->index);
    const std::vector<Chart>& charts = songs[index].charts;
    const int next = shownChart(index) + step;
    if (next < 0 || next >= static_cast<int>(charts.size())) return;
    difficulty = charts[static_cast<size_t>(next)].id();
    // Listed by rating, the list follows the chart whose ratings it shows.
    if (session.options.order == SongOrder::Rating) arrangeList();
    showFeet(index);
}

void StepMenuSong::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry) return;  // an empty list
    switch (command->command) {
    case MenuSelect: {
        session.savedSongIndex = static_cast<uint16_t>(entry - menuList->entries.data());
        // A song whose music cannot be played would start and end at once: it says why instead.
        const SongInfo& song = songs[entry->index];
        const std::string& problem = session.details.learn(song).musicProblem;
        if (!problem.empty()) {
            logf("not played: the music file %s %s\n", song.musicPath.c_str(), problem.c_str());
            redrawRow(recordGlyphs, "not played: the music " + problem, TitleX, RecordY, AlignCentre);
            break;
        }
        if (loadSongToPlay(session.songToPlay, songs[entry->index].folder)) {
            storeOptions();
            stopMusic();
            new StepLoading(session);
            const int shown = shownChart(static_cast<uint16_t>(entry->index));
            session.chosenDifficulty = shown >= 0 ? songs[entry->index].charts[static_cast<size_t>(shown)].id() : difficulty;
            running = false;
        }
        break;
    }
    case MenuUp:
    case MenuDown:
        // The preview follows in the next frame where the scroll is let go.
        turnRingTo(entry);
        previewPending = true;
        showFeet(static_cast<uint16_t>(entry->index));
        break;
    case MenuLeft: changeDifficulty(-1); break;
    case MenuRight: changeDifficulty(+1); break;
    case MenuSlower: stepSpeed(-1); break;
    case MenuFaster: stepSpeed(+1); break;
    case MenuLife: changeOptions([](PlayerOptions& options) { options.noFail = !options.noFail; }); break;
    case MenuReverse: changeOptions([](PlayerOptions& options) { options.reverse = !options.reverse; }); break;
    case MenuOrder: nextOrder(); break;
    case MenuRateUp: stepRate(+1); break;
    case MenuRateDown: stepRate(-1); break;
    default: break;
    }
}
