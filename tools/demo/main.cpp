// steplane-demo OUTDIR: writes the demo mix into OUTDIR (the game's songs/
// folder): six songs, each a folder with a step file and its music (Ogg
// Vorbis, or MP3 for one), synthesized from the same beat grid as the
// charts, so every step lies on an audible sound. One DWI song stops its
// beat for a few freezes; the sixth song is an SSC file with stops, a
// tempo change, rolls and mines. Each song and the mix have a banner of
// their own drawing (the SSC song's named by its "#BANNER").
#include "Chart.h"
#include "Synth.h"
#include "common/Mp3Encoder.h"
#include "common/OggEncoder.h"
#include "common/PngWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The tempo from this beat on. timeOf() reads a song's changes in order, so they have to be sorted
// by beat.
struct TempoChange {
    int beat;
    double bpm;
};

// The beat stands still for ms milliseconds at a beat (a DWI freeze, an SSC
// stop); the steps after it come that much later.
struct Freeze {
    int beat;
    double ms;
};

// Holds what one song needs: music() renders the sound, and stepFile() or sscFile() the text.
// Chart steps and sounds stay together because music() places both through timeOf(). The builders
// below fill the fields by position as far as charts, so a new field goes after that one and needs
// a default.
struct DemoSong {
    std::string folder, title, artist;
    double bpm;
    int gap;
    std::vector<TempoChange> changes;
    int rate, channels;
    // Beats with drums. The charts end some beats earlier, and music() adds 2.5 seconds after the
    // last one.
    int beats;
    int sampleStartBeat;
    std::vector<DemoChart> charts;
    std::vector<Freeze> freezes = {};
    bool mp3 = false;
    bool ssc = false;   // written as an SSC file, timed by offset instead of gap
    double offset = 0;  // seconds; an SSC chart's beat 0 lies at -offset into the music

    // Chart beat 0 lies at the gap into the music in a DWI file, at -offset
    // seconds in an SSC file, less the readers' fixed lead of 128 ms.
    double origin() const { return (ssc ? -offset * 1000 : gap) - 128.0; }
    // Milliseconds into the music of a chart beat, fractions allowed. It adds up the stretches at
    // each tempo, then the freezes passed. Beat 40 of tempoTwist(): the origin is 2134 - 128 =
    // 2006, 32 beats at 128 BPM add 15000 and 8 beats at 160 add 3000, which gives 20006.
    double timeOf(double beat) const {
        double t = origin(), from = 0, tempo = bpm;
        for (const TempoChange& change : changes) {
            if (beat <= change.beat) break;
            t += (change.beat - from) * 60000 / tempo;
            from = change.beat;
            tempo = change.bpm;
        }
        // A step on a freeze's own beat comes before the freeze.
        for (const Freeze& freeze : freezes) {
            // In stillFrame() beat 37 lies 441 + 1000 ms after beat 36, because the freeze at 36
            // counts from just after that beat.
            if (beat > freeze.beat) t += freeze.ms;
        }
        return t + (beat - from) * 60000 / tempo;
    }
};

// A deterministic walk over the panels that never repeats the last one.
class PanelWalk {
public:
    // The seed fixes the whole sequence, so a song gets the same steps on each run.
    explicit PanelWalk(uint32_t seed) : state(seed) {}
    // Draws until the panel differs from the last one and is not in avoid, a mask of panels. At
    // least one panel must remain, or the loop would not end; with a single panel to avoid, two or
    // more are left.
    int next(int avoid = 0) {
        const int panels[4] = {PanelLeft, PanelDown, PanelUp, PanelRight};
        for (;;) {
            state = state * 1103515245u + 12345u;
            // Takes higher bits of the state, since the lowest bits of such a generator repeat
            // after a few draws.
            const int panel = panels[(state >> 16) % 4];
            if (panel != last && !(panel & avoid)) return last = panel;
        }
    }
    // A pair of panels for both feet, drawn from four of the six possible pairs. It takes a draw
    // from the same sequence as next().
    int jump() {
        const int jumps[4] = {PanelLeft | PanelRight, PanelUp | PanelDown, PanelLeft | PanelUp, PanelDown | PanelRight};
        state = state * 1103515245u + 12345u;
        // There is no single last panel after a jump, so the next step may land on any of the
        // four.
        last = 0;
        return jumps[(state >> 16) % 4];
    }

private:
    uint32_t state;
    // Zero equals no panel, so the first draw is free.
    int last = 0;
};

// Note lengths in chart ticks: 12, 6, 3 and 4. Sixteenths and triplets meet only at the start of a
// beat, so a DWI chart must not mix them within one.
constexpr int Beat = TicksPerBeat;
constexpr int Eighth = TicksPerBeat / 2;
constexpr int Sixteenth = TicksPerBeat / 4;
constexpr int Triplet = TicksPerBeat / 3;

DemoSong firstSteps() {
    DemoSong song{"1 First Steps", "First Steps", "steplane", 120, 2128, {}, 22050, 1, 140, 32, {}};
    DemoChart basic{"BASIC", 1, {}}, another{"ANOTHER", 3, {}}, maniac{"MANIAC", 5, {}}, smaniac{"SMANIAC", 7, {}};
    // One walk serves all four charts, so they share panels where they share a step. An added,
    // removed or reordered draw changes the panels that follow in every chart, not just in the one
    // being edited.
    PanelWalk walk(7);
    // Steps start at beat 4, after one bar of music alone, and stop 8 beats before the drums do.
    for (int beat = 4; beat < 132; ++beat) {
        const int at = beat * Beat;
        const int panel = walk.next();
        if (beat % 2 == 0) basic.tap(at, panel);
        another.tap(at, panel);
        // A fixed jump that takes no draw, unlike the one from walk.jump() in the next line.
        maniac.tap(at, beat % 16 == 4 ? PanelLeft | PanelRight : panel);
        smaniac.tap(at, beat % 8 == 4 ? walk.jump() : panel);
        if (beat % 2 == 1) maniac.tap(at + Eighth, walk.next());
        smaniac.tap(at + Eighth, walk.next());
        // With the beat and the eighth already there, these two complete a run on ticks 0, 3, 6
        // and 9.
        if (beat % 8 == 6) {
            smaniac.tap(at + Sixteenth, walk.next());
            smaniac.tap(at + 3 * Sixteenth, walk.next());
        }
    }
    song.charts = {basic, another, maniac, smaniac};
    return song;
}

DemoSong tempoTwist() {
    DemoSong song{"2 Tempo Twist", "Tempo Twist", "steplane", 128, 2134, {{32, 160}, {96, 100}}, 44100, 2, 128, 40, {}};
    DemoChart basic{"BASIC", 2, {}}, another{"ANOTHER", 4, {}}, maniac{"MANIAC", 6, {}}, smaniac{"SMANIAC", 8, {}};
    PanelWalk walk(11);
    for (int beat = 4; beat < 124; ++beat) {
        const int at = beat * Beat;
        // Every fourth bar the first panel is held for two beats.
        const bool holdBar = beat % 16 == 8;
        const int panel = walk.next();
        if (holdBar) {
            another.hold(at, panel, 2 * Beat);
            maniac.hold(at, panel, 2 * Beat);
            smaniac.hold(at, panel, 2 * Beat);
            basic.hold(at, panel, 2 * Beat);
            // Avoids the held panel, since a step there would end the hold in DWI text.
            const int other = walk.next(panel);
            maniac.tap(at + Beat, other);
            smaniac.tap(at + Beat, other);
            smaniac.tap(at + Beat + Eighth, walk.next(panel));
            // For a hold on beat 8 the loop goes on at beat 10, where the release falls. No chart
            // has a jump on that beat, so the release and the step make at most two panels, which
            // noteFor() can write.
            beat += 1;
            continue;
        }
        if (beat % 2 == 0) basic.tap(at, panel);
        another.tap(at, panel);
        maniac.tap(at, panel);
        smaniac.tap(at, beat % 4 == 0 ? walk.jump() : panel);
        if (beat % 2 == 1) another.tap(at + Eighth, walk.next());
        maniac.tap(at + Eighth, walk.next());
        smaniac.tap(at + Eighth, walk.next());
        if (beat % 4 == 3) {
            smaniac.tap(at + Sixteenth, walk.next());
            smaniac.tap(at + 3 * Sixteenth, walk.next());
        }
    }
    song.charts = {basic, another, maniac, smaniac};
    return song;
}

DemoSong rapidFire() {
    DemoSong song{"3 Rapid Fire", "Rapid Fire", "steplane", 180, 2147, {}, 48000, 2, 216, 64, {}};
    DemoChart basic{"BASIC", 3, {}}, another{"ANOTHER", 5, {}}, maniac{"MANIAC", 8, {}}, smaniac{"SMANIAC", 10, {}};
    PanelWalk walk(23);
    for (int beat = 4; beat < 208; ++beat) {
        const int at = beat * Beat;
        const int bar = beat / 4, inBar = beat % 4;
        const int panel = walk.next();
        basic.tap(at, panel);
        another.tap(at, inBar == 0 ? walk.jump() : panel);
        if (inBar % 2 == 1) another.tap(at + Eighth, walk.next());
        maniac.tap(at, inBar == 0 && bar % 2 == 0 ? walk.jump() : panel);
        maniac.tap(at + Eighth, walk.next());
        if (inBar == 3 && bar % 2 == 1) {
            maniac.tap(at + Sixteenth, walk.next());
            maniac.tap(at + 3 * Sixteenth, walk.next());
        }
        // Tested before the runs, because bar 3 of every four is odd as well and would otherwise
        // get sixteenths here. The beat then holds ticks 0, 4 and 8 and no eighth, for example
        // beat 14.
        if (bar % 4 == 3 && inBar == 2) {
            // A triplet beat.
            smaniac.tap(at, walk.next());
            smaniac.tap(at + Triplet, walk.next());
            smaniac.tap(at + 2 * Triplet, walk.next());
        } else if (bar % 2 == 1) {
            // Sixteenth runs.
            for (int k = 0; k < 4; ++k) smaniac.tap(at + k * Sixteenth, k == 0 && inBar == 0 ? walk.jump() : walk.next());
        } else {
            smaniac.tap(at, inBar == 0 ? walk.jump() : panel);
            smaniac.tap(at + Eighth, walk.next());
        }
    }
    song.charts = {basic, another, maniac, smaniac};
    return song;
}

DemoSong nightDrive() {
    DemoSong song{"4 Night Drive", "Night Drive", "steplane", 140, 2064, {}, 44100, 2, 160, 48, {}};
    // Makes main() encode this song with LAME; the step file stays a DWI.
    song.mp3 = true;
    DemoChart basic{"BASIC", 2, {}}, another{"ANOTHER", 4, {}}, maniac{"MANIAC", 6, {}}, smaniac{"SMANIAC", 9, {}};
    PanelWalk walk(31);
    for (int beat = 4; beat < 152; ++beat) {
        const int at = beat * Beat;
        const int panel = walk.next();
        if (beat % 16 == 12) {
            // A two-beat hold under a run on the other panels.
            basic.hold(at, panel, 2 * Beat);
            another.hold(at, panel, 2 * Beat);
            maniac.hold(at, panel, 2 * Beat);
            smaniac.hold(at, panel, 2 * Beat);
            // MANIAC gets the eighths and SMANIAC the sixteenths inside the hold, both ending
            // before the release at 2 * Beat.
            for (int k = 1; k < 4; ++k) maniac.tap(at + k * Eighth, walk.next(panel));
            for (int k = 1; k < 8; ++k) smaniac.tap(at + k * Sixteenth, walk.next(panel));
            // A hold on beat 12 ends on beat 14 and the loop goes on at 15, so no chart has a step
            // on the release.
            beat += 2;
            continue;
        }
        if (beat % 2 == 0) basic.tap(at, panel);
        another.tap(at, panel);
        maniac.tap(at, beat % 8 == 0 ? walk.jump() : panel);
        smaniac.tap(at, beat % 4 == 0 ? walk.jump() : panel);
        if (beat % 4 == 3) another.tap(at + Eighth, walk.next());
        maniac.tap(at + Eighth, walk.next());
        smaniac.tap(at + Eighth, walk.next());
        if (beat % 4 == 1) {
            smaniac.tap(at + Sixteenth, walk.next());
            smaniac.tap(at + 3 * Sixteenth, walk.next());
        }
    }
    song.charts = {basic, another, maniac, smaniac};
    return song;
}

DemoSong stillFrame() {
    DemoSong song{"5 Still Frame", "Still Frame", "steplane", 136, 2141, {}, 32000, 2, 140, 20, {}};
    // Beats and milliseconds. The freezes at 68 and 100 fall inside the holds that start one beat
    // earlier.
    song.freezes = {{36, 1000}, {68, 1500}, {100, 750}};
    DemoChart basic{"BASIC", 2, {}}, another{"ANOTHER", 4, {}}, maniac{"MANIAC", 7, {}}, smaniac{"SMANIAC", 9, {}};
    PanelWalk walk(43);
    for (int beat = 4; beat < 132; ++beat) {
        const int at = beat * Beat;
        const int panel = walk.next();
        if (beat == 67 || beat == 99) {
            // Held through the freeze that follows.
            for (DemoChart* chart : {&basic, &another, &maniac, &smaniac}) chart->hold(at, panel, 2 * Beat);
            // Goes on at beat 70, which leaves the release on beat 69 without a step beside it.
            beat += 2;
            continue;
        }
        // Beat 36 is stepped in every chart: a step on a freeze's own beat comes before the freeze.
        if (beat % 2 == 0) basic.tap(at, panel);
        another.tap(at, panel);
        maniac.tap(at, beat % 8 == 4 ? walk.jump() : panel);
        smaniac.tap(at, beat % 4 == 0 ? walk.jump() : panel);
        if (beat % 2 == 1) another.tap(at + Eighth, walk.next());
        maniac.tap(at + Eighth, walk.next());
        smaniac.tap(at + Eighth, walk.next());
        if (beat % 8 == 2) {
            smaniac.tap(at + Sixteenth, walk.next());
            smaniac.tap(at + 3 * Sixteenth, walk.next());
        }
    }
    song.charts = {basic, another, maniac, smaniac};
    return song;
}

DemoSong stopSignal() {
    DemoSong song{"6 Stop Signal", "Stop Signal", "steplane", 124, 0, {{64, 150}}, 44100, 2, 150, 32, {}};
    song.ssc = true;
    // Puts beat 0 at 2000 - 128 = 1872 ms. The gap of 0 above goes unused, as origin() reads the
    // offset for an SSC song.
    song.offset = -2.0;
    song.freezes = {{24, 600}, {56, 400}, {100, 800}};
    DemoChart easy{"BASIC", 2, {}}, medium{"ANOTHER", 4, {}}, hard{"MANIAC", 7, {}}, challenge{"SMANIAC", 9, {}};
    PanelWalk walk(59);
    for (int beat = 4; beat < 142; ++beat) {
        const int at = beat * Beat;
        const int panel = walk.next();
        // These beats lie one before the stops at 56 and 100 and the tempo change at 64, so each
        // hold runs across one of them.
        if (beat == 55 || beat == 63 || beat == 99) {
            // Held through the stop or the tempo change that follows.
            for (DemoChart* chart : {&easy, &medium, &hard, &challenge}) chart->hold(at, panel, 2 * Beat);
            // Skips the release beat as well: ssc() throws when a panel is stepped on the tick
            // where its hold ends.
            beat += 2;
            continue;
        }
        // Takes beats 76 and 84, one roll each.
        if (beat >= 76 && beat < 92 && beat % 8 == 4) {
            // Rolls to drum, with mines on the panels beside them to keep off.
            for (DemoChart* chart : {&easy, &medium, &hard, &challenge}) {
                chart->roll(at, panel, 3 * Beat);
                // Falls while the roll is still going, on the left or right panel, whichever is
                // not being rolled.
                if (chart != &easy) chart->mine(at + 2 * Beat, panel == PanelLeft ? PanelRight : PanelLeft);
            }
            // Half a beat after the roll ends, on the rolled panel itself, so a foot that goes on
            // drumming would meet it.
            for (DemoChart* chart : {&hard, &challenge}) chart->mine(at + 3 * Beat + Eighth, panel);
            // Goes on four beats after the start, past both the release and this last mine.
            beat += 3;
            continue;
        }
        // Beat 24 is stepped in every chart: a step on a stop's own beat comes before the stop.
        if (beat % 2 == 0) easy.tap(at, panel);
        medium.tap(at, panel);
        hard.tap(at, beat % 8 == 0 ? walk.jump() : panel);
        challenge.tap(at, beat % 4 == 0 ? walk.jump() : panel);
        if (beat % 4 == 3) medium.tap(at + Eighth, walk.next());
        if (beat % 16 == 10) {
            // A triplet beat.
            challenge.tap(at + Triplet, walk.next());
            challenge.tap(at + 2 * Triplet, walk.next());
            hard.tap(at + Eighth, walk.next());
            // Leaves out the eighth that CHALLENGE gets on other beats, so its triplet stays even.
            continue;
        }
        hard.tap(at + Eighth, walk.next());
        challenge.tap(at + Eighth, walk.next());
        if (beat % 8 == 6) {
            challenge.tap(at + Sixteenth, walk.next());
            challenge.tap(at + 3 * Sixteenth, walk.next());
        }
    }
    song.charts = {easy, medium, hard, challenge};
    return song;
}

// The chord of each bar: A minor, F, C, G.
const double Roots[4] = {110.0, 87.31, 130.81, 98.0};
// The step from each root to its third, in the same order as Roots: 1.1892 is three semitones for
// the minor chord, 1.2599 four for the major ones.
const double Thirds[4] = {1.1892, 1.2599, 1.2599, 1.2599};

// One pitch a panel. For a jump the first match decides, so left with right sounds at 1760 Hz.
double panelPitch(int panels) {
    if (panels & PanelLeft) return 1760;
    if (panels & PanelDown) return 1980;
    if (panels & PanelUp) return 2350;
    return 2640;
}

// Up and down sit in the middle. A jump with the left panel in it leans left, even together with
// the right one.
double panelPan(int panels) {
    if (panels & PanelLeft) return -0.6;
    if (panels & PanelRight) return 0.6;
    return 0;
}

// Renders the song in two passes: a drum, bass and chord backing laid out by beat, then sounds for
// the chart steps that the drums do not cover. The tail of 2500 ms is longer than the two-second
// fade in render(), so the last beat is over before the fade starts.
std::vector<int16_t> music(const DemoSong& song) {
    const double end = song.timeOf(song.beats) + 2500;
    Synth synth(song.rate, song.channels, end);
    // Beats that hold triplets drop their off-beat hat, which would crowd them.
    std::set<int> tripletBeats;
    for (const DemoChart& chart : song.charts) {
        for (const auto& entry : chart.steps) {
            // Multiples of 4 that are not multiples of 6 are the second and third notes of a
            // triplet. Tick 172 in rapidFire() is 14 * 12 + 4, so beat 14 is marked.
            if (entry.first % Triplet == 0 && entry.first % Eighth != 0) tripletBeats.insert(entry.first / Beat);
        }
    }
    for (int beat = 0; beat < song.beats; ++beat) {
        const double t = song.timeOf(beat);
        const int bar = beat / 4;
        // Includes a freeze on this beat, as the next beat comes after it, so the bass notes
        // stretch: beat 36 of stillFrame() lasts about 1441 ms instead of 441.
        const double beatMs = song.timeOf(beat + 1) - t;
        synth.kick(t);
        if (beat % 4 == 1 || beat % 4 == 3) synth.snare(t);
        if (!tripletBeats.count(beat)) synth.hat(song.timeOf(beat + 0.5), 0.55);
        const double root = Roots[bar % 4];
        synth.bass(t, beatMs * 0.45, root);
        // The off-beat note goes up a fifth on odd beats.
        synth.bass(song.timeOf(beat + 0.5), beatMs * 0.45, root * (beat % 2 ? 1.5 : 1));
        // One chord a bar, an octave above the bass: the root, its third and its fifth. Over A
        // that is 220, 261.6 and 330 Hz.
        if (beat % 4 == 0) synth.pad(t, song.timeOf(beat + 4) - t, {root * 2, root * 2 * Thirds[bar % 4], root * 3});
    }
    // Every step that falls between the drums gets a tick of its own; every hold a sustained lead.
    std::set<int> drumTicks;
    for (int beat = 0; beat < song.beats; ++beat) {
        drumTicks.insert(beat * Beat);
        // Must follow the same rule as the hats above. Where the hat is dropped, a step on the
        // eighth has no drum and needs a tick.
        if (!tripletBeats.count(beat)) drumTicks.insert(beat * Beat + Eighth);
    }
    // Both sets span all charts, so a tick position shared by several charts sounds once.
    // Otherwise the same sound would be added up to four times and stand out.
    std::set<int> ticked;
    std::set<int> leads;
    for (const DemoChart& chart : song.charts) {
        for (const auto& [tick, step] : chart.steps) {
            const double t = song.timeOf(static_cast<double>(tick) / Beat);
            // Releases and mines have no taps and stay silent. The first chart with a step here
            // decides pitch and pan, since the later ones fail the insert.
            if (step.taps && !drumTicks.count(tick) && ticked.insert(tick).second) {
                synth.tick(t, panelPitch(step.taps), panelPan(step.taps));
            }
            if (step.holds && leads.insert(tick).second) {
                const double release = song.timeOf(static_cast<double>(tick) / Beat + 2);
                // Two octaves above the root of the bar in which the hold starts, so it fits the
                // chord. Beat 8 is in bar 2: 130.81 * 4 = 523.24 Hz.
                synth.lead(t, release - t, Roots[(tick / Beat / 4) % 4] * 4);
            }
        }
    }
    return synth.render();
}

// The DWI text: a header, the timing lists when there are any, then the charts. The gap is written
// whole, in milliseconds, although timeOf() takes 128 ms off it, because the readers apply that
// lead themselves. The sample start is in seconds.
std::string stepFile(const DemoSong& song) {
    char header[512];
    snprintf(header, sizeof header, "#TITLE:%s;\n#ARTIST:%s;\n#BPM:%g;\n#GAP:%d;\n#SAMPLESTART:%.3f;\n",
             song.title.c_str(), song.artist.c_str(), song.bpm, song.gap, song.timeOf(song.sampleStartBeat) / 1000);
    std::string text = header;
    if (!song.changes.empty()) {
        text += "#CHANGEBPM:";
        for (size_t i = 0; i < song.changes.size(); ++i) {
            char entry[64];
            // DWI positions count sixteenths, four to a beat, so the changes in tempoTwist() read
            // 128=160,384=100.
            snprintf(entry, sizeof entry, "%s%d=%g", i ? "," : "", song.changes[i].beat * 4, song.changes[i].bpm);
            text += entry;
        }
        text += ";\n";
    }
    if (!song.freezes.empty()) {
        text += "#FREEZE:";
        for (size_t i = 0; i < song.freezes.size(); ++i) {
            char entry[64];
            // Same positions as above, with the length in milliseconds: 144=1000 for the freeze on
            // beat 36.
            snprintf(entry, sizeof entry, "%s%d=%g", i ? "," : "", song.freezes[i].beat * 4, song.freezes[i].ms);
            text += entry;
        }
        text += ";\n";
    }
    for (const DemoChart& chart : song.charts) text += chart.dwi();
    return text;
}

// The SSC song names its banner; the others' are found by their name.
constexpr const char* SscBannerName = "title art.png";
constexpr const char* BannerName = "banner.png";
constexpr int BannerWidth = 256, BannerHeight = 80;

// A banner of its own colours: a dark-to-light band, diagonal stripes and a
// row of discs like panels lighting up, as 8-bit RGB rows.
std::vector<uint8_t> banner(int seed) {
    const double hue = seed * 0.9;
    const double r = 0.5 + 0.5 * std::sin(hue), g = 0.5 + 0.5 * std::sin(hue + 2.1), b = 0.5 + 0.5 * std::sin(hue + 4.2);
    std::vector<uint8_t> rgb;
    rgb.reserve(BannerWidth * BannerHeight * 3);
    for (int y = 0; y < BannerHeight; ++y) {
        for (int x = 0; x < BannerWidth; ++x) {
            double light = 0.25 + 0.6 * x / BannerWidth;
            if (((x + y + seed * 7) / 12) % 2 == 0) light *= 0.75;
            const int slot = x / 32, cx = slot * 32 + 16, cy = 40 + ((slot + seed) % 3 - 1) * 12;
            const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 100;
            if (disc) light = 1;
            rgb.push_back(static_cast<uint8_t>(255 * std::min(1.0, light * (disc ? 1 - r / 2 : r))));
            rgb.push_back(static_cast<uint8_t>(255 * std::min(1.0, light * (disc ? 1 - g / 2 : g))));
            rgb.push_back(static_cast<uint8_t>(255 * std::min(1.0, light * (disc ? 1 - b / 2 : b))));
        }
    }
    return rgb;
}

std::string sscFile(const DemoSong& song) {
    char header[512];
    snprintf(header, sizeof header,
             "#TITLE:%s;\n#ARTIST:%s;\n#MUSIC:%s.ogg;\n#BANNER:%s;\n#OFFSET:%.3f;\n#BPMS:0.000=%.3f",
             song.title.c_str(), song.artist.c_str(), song.title.c_str(), SscBannerName, song.offset, song.bpm);
    std::string text = header;
    for (const TempoChange& change : song.changes) {
        char entry[64];
        snprintf(entry, sizeof entry, ",%d.000=%.3f", change.beat, change.bpm);
        text += entry;
    }
    text += ";\n#STOPS:";
    for (size_t i = 0; i < song.freezes.size(); ++i) {
        char entry[64];
        snprintf(entry, sizeof entry, "%s%d.000=%.3f", i ? "," : "", song.freezes[i].beat, song.freezes[i].ms / 1000);
        text += entry;
    }
    char sample[128];
    snprintf(sample, sizeof sample, ";\n#SAMPLESTART:%.3f;\n#SAMPLELENGTH:12.000;\n",
             song.timeOf(song.sampleStartBeat) / 1000);
    text += sample;
    for (const DemoChart& chart : song.charts) text += chart.ssc();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: steplane-demo OUTDIR\n");
        return 2;
    }
    const std::filesystem::path mix = std::filesystem::path(argv[1]) / "Demo Mix";
    int seed = 0;
    for (const DemoSong& song : {firstSteps(), tempoTwist(), rapidFire(), nightDrive(), stillFrame(), stopSignal()}) {
        const std::filesystem::path folder = mix / song.folder;
        std::filesystem::create_directories(folder);
        if (!writePng((folder / (song.ssc ? SscBannerName : BannerName)).string(), BannerWidth, BannerHeight,
                      banner(++seed))) {
            fprintf(stderr, "steplane-demo: cannot write the banner of %s\n", song.title.c_str());
            return 1;
        }
        if (song.ssc) {
            std::ofstream(folder / (song.title + ".ssc"), std::ios::binary) << sscFile(song);
        } else {
            std::ofstream(folder / (song.title + ".dwi"), std::ios::binary) << stepFile(song);
        }
        Mp3Options mp3;
        mp3.kbps = 128;
        mp3.title = song.title;
        mp3.alignToDecoder = true;  // the steps are timed against the decoded music
        const bool written =
            song.mp3 ? writeMp3((folder / (song.title + ".mp3")).string(), music(song), song.channels, song.rate, mp3)
                     : writeOgg((folder / (song.title + ".ogg")).string(), music(song), song.channels, song.rate,
                                0.3f, {"TITLE=" + song.title, "ARTIST=" + song.artist});
        if (!written) {
            fprintf(stderr, "steplane-demo: cannot write the music of %s\n", song.title.c_str());
            return 1;
        }
    }
    if (!writePng((mix / BannerName).string(), BannerWidth, BannerHeight, banner(0))) {
        fprintf(stderr, "steplane-demo: cannot write the mix's banner\n");
        return 1;
    }
    return 0;
}
