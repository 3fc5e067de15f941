#include "StepMenuSong.h"

#include "StepLoading.h"
#include "StepMenuMix.h"
#include "SongListOrder.h"
#include "text/FontText.h"
#include "surfaces/KivSurface.h"
#include "platform/Platform.h"
#include "library/Scores.h"
#include "library/Settings.h"
#include "library/SongLibrary.h"
#include "music/MusicLength.h"
#include "music/Mp3Decoder.h"
#include "music/Mp3Seek.h"
#include "music/MusicStream.h"
#include "music/OggHeaders.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
constexpr int32_t ItemLayer = 10;
constexpr int TitleX = 160;
constexpr int TitleRowHeight = 12;
constexpr int TopRowLimit = 34;      // a row above must lie lower than this
constexpr int BottomRowLimit = 174;  // a row below must lie at or above this
constexpr int ParkedY = -20;
constexpr int DifficultyX = 0, DifficultyY = 214, DifficultyWidth = 122, DifficultyHeight = 24;
constexpr int FeetX = 215, FeetY = 217, FootWidth = 10, FootHeight = 17;
// The options row above the ring; the highlighted song's three rows below
// it: its artist, its details, the best of its chart.
constexpr int OptionsX = 160, OptionsY = 24;
constexpr int ArtistY = 177, DetailsY = 188, RecordY = 199;
// Where an empty mix says why, two rows.
constexpr int EmptyY = 110;
// A marquee waits this long at either end, and moves a character per step.
constexpr uint32_t MarqueePauseMs = 1500, MarqueeStepMs = 250;
// Music that ends this soon after starting at its sample start holds no
// stretch there (the sample start lies past its end): it loops from 0:00.
constexpr uint32_t ShortestStretchMs = 1000;
// Frames of an MP3 decoded before its sample start: a frame draws on at
// most 511 bytes of those before it, eight frames at the lowest bitrates.
constexpr int PreviewLeadFrames = 8;

// What the song select learns of a song only when it is highlighted: the
// music's length and each chart's steps. Kept for the run, by folder, so a
// mix visited again shows them at once.
struct SongDetails {
    double seconds = -1;  // below 0: not known
    bool stepsRead = false;
    std::array<size_t, DifficultyCount> steps{};
    std::array<size_t, DifficultyCount> rolls{};
    std::array<size_t, DifficultyCount> mines{};
    // Why the music cannot be played ("cannot be decoded"); empty when it
    // can, or when that is not known (the mixer closed).
    std::string musicProblem;
};
std::map<std::string, SongDetails> DetailsByFolder;

// The details learnt so far; none when the song was not yet highlighted long enough.
const SongDetails* knownDetails(const SongInfo& song) {
    const auto found = DetailsByFolder.find(song.folder);
    return found == DetailsByFolder.end() ? nullptr : &found->second;
}

// Reads the music's length from its header and the step counts from the
// whole step file.
void learnDetails(const SongInfo& song) {
    SongDetails& details = DetailsByFolder[song.folder];
    if (details.seconds < 0 && !song.musicPath.empty()) {
        const double ms = probeMusicMs(song.musicPath);
        if (ms >= 0) details.seconds = ms / 1000;
        details.musicProblem = ms >= 0 ? "" : musicProblemOf(song.musicPath);
    }
    if (!details.stepsRead) {
        details.stepsRead = true;
        SongInfo full;
        if (readSongFolder(full, song.folder, false) == SongProblem::None) {
            for (int d = 0; d < DifficultyCount; ++d) {
                details.steps[d] = full.charts[d].stepCount();
                details.rolls[d] = full.charts[d].rollCount();
                details.mines[d] = full.charts[d].mines.size();
            }
        }
        freeMusic(full);
    }
}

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

std::string withoutTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string fittedRow(const std::string& utf8) {
    const std::string text = fontText(utf8);
    if (withoutTrailingSpaces(text).size() <= SongRowCharacters) return text;
    return text.substr(0, SongRowCharacters - 3) + "...";
}

std::string songRowText(const SongInfo& song) {
    const std::string& title = shownTitle(song);
    if (!shownSubtitle(song).empty()) {
        const std::string both = fontText(withoutTrailingSpaces(title) + " " + shownSubtitle(song));
        if (both.size() <= SongRowCharacters) return both;
    }
    return fittedRow(title);
}

std::string rateText(uint16_t hundredths) {
    char text[16];
    snprintf(text, sizeof text, "%u.%02ux", hundredths / 100u, hundredths % 100u);
    return text;
}

std::string optionsText(const PlayerOptions& options) {
    std::vector<std::string> parts = {options.speed.text(),
                                      options.noFail ? "No fail" : "Life normal",
                                      std::string("By ") + songOrderName(options.order)};
    if (options.reverse) parts.push_back("Reverse");
    if (options.rateHundredths != NormalRate) parts.push_back(rateText(options.rateHundredths));
    // Two spaces apart, or one where two would pass the row.
    std::string text;
    for (const char* gap : {"  ", " "}) {
        text.clear();
        for (const std::string& part : parts) text += (text.empty() ? "" : gap) + part;
        if (text.size() <= SongRowCharacters) break;
    }
    return text;
}

StepMenuSong::StepMenuSong(Session& session, const std::string& mixName)
    : mixPath("songs/" + mixName + "/"), session(session) {}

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
    for (int k = 0; k < 5; ++k) {
        difficultyItem->addFrame(Frame{strip, 0, DifficultyHeight * k, DifficultyWidth, DifficultyHeight});
    }
    difficultyItem->setPosition(DifficultyX, DifficultyY);
    difficultyItem->shown = 1;
    difficulty = session.chosenDifficulty;
    difficultyItem->setFrame(difficulty);
    // A refused object is gone: the screen then goes on without it.
    if (!addObject(difficultyItem, ItemLayer)) difficultyItem = nullptr;

    auto* footSheet = new KivSurface;
    footSheet->load("./res/feet.bmp");
    surfaces.push_back(footSheet);
    StepItem prototype;
    for (int k = 0; k < 10; ++k) prototype.addFrame(Frame{footSheet, FootWidth * k, 0, FootWidth, FootHeight});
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
            for (const std::string& row : wrappedRows(fontText(firstProblem + ";"), SongRowCharacters)) {
                font.drawText(row, TitleX, y, AlignCentre, 0, &said, 1);
                y += TitleRowHeight;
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

uint8_t StepMenuSong::shownDifficulty(uint16_t songIndex) const {
    const SongInfo& song = songs[songIndex];
    // The chosen difficulty when the song has it, else the nearest it has
    // (the easier of two as near).
    for (int distance = 0; distance < DifficultyCount; ++distance) {
        for (int d : {difficulty - distance, difficulty + distance}) {
            if (d >= Basic && d <= SManiac && song.chart(d).offered) return static_cast<uint8_t>(d);
        }
    }
    return difficulty;
}

void StepMenuSong::startMarquee(Marquee& marquee, const std::string& fontChars) {
    marquee = Marquee{};
    if (fontChars.size() <= SongRowCharacters) return;
    marquee.text = fontChars;
    marquee.nextStep = ticks() + MarqueePauseMs;
}

bool StepMenuSong::stepMarquee(Marquee& marquee, std::string& window) {
    if (marquee.text.empty() || static_cast<int32_t>(ticks() - marquee.nextStep) < 0) return false;
    const size_t last = marquee.text.size() - SongRowCharacters;
    if (marquee.offset >= last) {
        // Back to the start, after a pause at the end.
        marquee.offset = 0;
        marquee.nextStep = ticks() + MarqueePauseMs;
        window = marquee.text.substr(0, SongRowCharacters);
        return true;
    }
    ++marquee.offset;
    marquee.nextStep = ticks() + (marquee.offset == last ? MarqueePauseMs : MarqueeStepMs);
    window = marquee.text.substr(marquee.offset, SongRowCharacters);
    return true;
}

void StepMenuSong::relabel(MenuEntry& entry, const std::string& fontChars) {
    const int y = entry.glyphs.empty() ? ScreenHeight / 2 : entry.glyphs[0]->y;
    for (SceneObject* glyph : entry.glyphs) removeObject(glyph);
    font.drawText(fontChars, TitleX, y, AlignCentre, entry.selected, &entry.glyphs, 1);
}

void StepMenuSong::showDetails(uint16_t songIndex) {
    const SongInfo& song = songs[songIndex];
    const std::string& artist = shownArtist(song);
    redrawRow(artistGlyphs, fittedRow(withoutTrailingSpaces(artist)), TitleX, ArtistY, AlignCentre);
    startMarquee(artistMarquee, fontText(withoutTrailingSpaces(artist)));
    showTempoRow(songIndex);
}

void StepMenuSong::showTempoRow(uint16_t songIndex) {
    const SongInfo& song = songs[songIndex];
    // Learnt at once, but for the song highlighted on entering: the list shows first.
    if (listShown && !knownDetails(song)) learnDetails(song);
    const SongDetails* details = knownDetails(song);
    std::string text = tempoText(song) + "  ";
    const uint8_t shown = shownDifficulty(songIndex);
    if (details && !details->musicProblem.empty()) {
        text += "music " + details->musicProblem;
    } else {
        text += lengthText(details ? details->seconds : -1);
        if (details && song.chart(shown).offered) {
            text += "  " + counted(details->steps[shown - 1], "step", "steps");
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
    stopMusic();
    logf("SampleStart: %f\n", song.sampleStart);
    startPreview(song, false);
    previewStartedAt = ticks();
    previewFromStart = false;
}

void StepMenuSong::turnRingTo(MenuEntry* entry) {
    const SongInfo& song = songs[entry->index];
    // The title that scrolled goes back to its cut row; the new one scrolls when it is long.
    if (marqueeEntry && marqueeEntry != entry && !titleMarquee.text.empty()) {
        relabel(*marqueeEntry, songRowText(songs[marqueeEntry->index]));
    }
    marqueeEntry = entry;
    startMarquee(titleMarquee, fontText(withoutTrailingSpaces(shownTitle(song))));
    const int middle = ScreenHeight / 2;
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
            loopPreview();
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
    if (knownDetails(songs[index])) return;
    learnDetails(songs[index]);
    showTempoRow(index);
    showRecord(index);
}

void StepMenuSong::loopPreview() {
    if (!CurrentMusic) return;  // nothing could be played
    const SongInfo& song = songs[menuList->current->index];
    const uint32_t played = ticks() - previewStartedAt;
    const bool stretchOver = song.sampleLength > 0 && played >= song.sampleLength * 1000;
    if (!stretchOver && musicPlaying()) return;
    if (!stretchOver && played < ShortestStretchMs) previewFromStart = true;
    if (previewFromStart && previewWindowed) {
        startPreview(song, true);
    } else {
        replayMusic(previewFromStart ? 0 : previewSeek);
    }
    previewStartedAt = ticks();
}

void StepMenuSong::startPreview(const SongInfo& song, bool fromStart) {
    // SDL_mixer seeks in an MP3 by decoding every frame before the point,
    // seconds of work on the handheld: the frames' headers find it instead,
    // and the music is read from a few frames before it.
    Mp3Place place;
    previewWindowed = !fromStart && isMp3Path(song.musicPath) &&
                      findMp3Place(song.musicPath, song.sampleStart, PreviewLeadFrames, place) &&
                      playMusicFrom(song.musicPath, static_cast<long>(place.offset), place.leadSeconds);
    if (previewWindowed) {
        previewSeek = place.leadSeconds;
        return;
    }
    // The mixer would hold the comment header whole, as the game refuses to.
    if (oggCommentsTooLarge(song.musicPath)) {
        stopMusic();
        log(commentsTooLargeLine(song.musicPath) + "\n");
        return;
    }
    // Played once: update starts it again at the sample start, where the
    // mixer's own loop would start at 0:00.
    playMusic(song.musicPath, 1);
    previewSeek = song.sampleStart;
    if (fromStart) return;
    if (devices().setMusicPosition(song.sampleStart) == -1) {
        logf("Mix_SetMusicPosition: %s\n", platformError());
    }
}

void StepMenuSong::showFeet(uint16_t songIndex) {
    const uint8_t shown = shownDifficulty(songIndex);
    if (difficultyItem) difficultyItem->setFrame(shown);
    const uint8_t rating = songs[songIndex].chart(shown).rating;
    for (size_t i = 0; i < feet.size(); ++i) {
        if (feet[i]) feet[i]->setFrame(i < rating ? 2 * shown : 2 * shown + 1);
    }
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
    const uint8_t shown = shownDifficulty(songIndex);
    const BestRecord* record = session.scores.find(songKey(songs[songIndex].folder), shown);
    // The chart's rolls and mines when it has any, then the best reached on it.
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "  ") + part; };
    if (const SongDetails* details = knownDetails(songs[songIndex]); details && songs[songIndex].chart(shown).offered) {
        if (details->rolls[shown - 1]) add(counted(details->rolls[shown - 1], "roll", "rolls"));
        if (details->mines[shown - 1]) add(counted(details->mines[shown - 1], "mine", "mines"));
    }
    if (record && record->played > 0) {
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
            const int rate = options.rateHundredths + step * RateStep;
            options.rateHundredths = static_cast<uint16_t>(std::clamp<int>(rate, SlowestRate, FastestRate));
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
        return songs[song].chart(shownDifficulty(static_cast<uint16_t>(song))).rating;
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
    const uint16_t index = menuList->current ? static_cast<uint16_t>(menuList->current->index) : 0;
    const int from = menuList->current ? shownDifficulty(index) : difficulty;
    for (int next = from + step; next >= Basic && next <= SManiac; next += step) {
        if (menuList->current && !songs[index].chart(next).offered) continue;
        difficulty = static_cast<uint8_t>(next);
        if (difficultyItem) difficultyItem->setFrame(difficulty);
        // Listed by rating, the list follows the difficulty whose ratings it shows.
        if (session.options.order == SongOrder::Rating) arrangeList();
        if (menuList->current) showFeet(index);
        return;
    }
}

void StepMenuSong::onMenuCommand(MenuEntry* entry, CommandRecord* command) {
    if (!entry) return;  // an empty list
    switch (command->command) {
    case MenuSelect: {
        session.savedSongIndex = static_cast<uint16_t>(entry - menuList->entries.data());
        // A song whose music cannot be played would start and end at once: it says why instead.
        const SongInfo& song = songs[entry->index];
        if (!knownDetails(song)) learnDetails(song);
        const std::string& problem = knownDetails(song)->musicProblem;
        if (!problem.empty()) {
            logf("not played: the music file %s %s\n", song.musicPath.c_str(), problem.c_str());
            redrawRow(recordGlyphs, "not played: the music " + problem, TitleX, RecordY, AlignCentre);
            break;
        }
        if (loadSong(session.songToPlay, songs[entry->index].folder, false)) {
            storeOptions();
            stopMusic();
            new StepLoading(session);
            session.chosenDifficulty = shownDifficulty(static_cast<uint16_t>(entry->index));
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
