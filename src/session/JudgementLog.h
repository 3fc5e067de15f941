// Every judgement of a round as it happened, and what they add up to: the
// console's lines, the results screen's counts and the score are made from
// it, and its entries are what a timing histogram or a life graph reads.
#pragma once

#include <cstdint>
#include <cstddef>
#include <limits>
#include <vector>

enum Judgement : uint8_t {
    Marvelous = 1,
    Perfect = 2,
    Great = 3,
    Good = 4,
    Boo = 5,
    Missed = 6,
    HoldOK = 100,   // a hold piece held to its end, or a roll kept to its end
    HoldNG = 101,   // a hold or roll let go
    MineHit = 102,  // a mine went off under a held panel
};

// The press time of a judgement no press made (a miss, a hold, a mine).
constexpr int32_t NoPress = std::numeric_limits<int32_t>::min();

struct JudgementEntry {
    uint8_t kind = 0;   // a Judgement
    bool endsHold = false;  // a HoldOK that ends its whole hold or roll: one hold kept
    int32_t stepMs = 0;     // song time of the step (a hold piece's or roll's end, a mine's time)
    int32_t pressMs = NoPress;  // song time of the press that judged it
    int32_t errorMs = 0;    // pressMs - stepMs, positive late; 0 without a press
    int32_t life = 0;       // after it, of JudgementLog::fullLife
    uint32_t combo = 0;     // after it
    bool pressed() const { return pressMs != NoPress; }
};

// The timing of the judged taps: how late (positive) or early (negative)
// the presses came on average, and how far they spread around that.
struct TimingSummary {
    uint32_t steps = 0;
    int32_t meanMs = 0;    // rounded to the nearest millisecond
    int32_t spreadMs = 0;  // standard deviation, rounded
};

// What a round's judgements add up to.
struct JudgementSummary {
    uint32_t marvelous = 0, perfect = 0, great = 0, good = 0, boo = 0, missed = 0;
    uint32_t holdPiecesKept = 0;  // every HoldOK, the ones that end a hold included
    uint32_t holdsKept = 0;       // holds and rolls kept to their end
    uint32_t holdsLetGo = 0;
    uint32_t minesHit = 0;
    uint32_t maxCombo = 0;  // the longest combo, the one still running included
    TimingSummary timing;

    // The count of a tap judgement (Marvelous to Missed); 0 for any other.
    uint32_t taps(uint8_t judgement) const;
    // No step broke the combo: no Boo, no Missed, no hold let go.
    bool fullCombo() const { return boo == 0 && missed == 0 && holdsLetGo == 0; }
    // Nothing worse than Perfect was judged and no hold was let go.
    bool perfectOrBetterOnly() const { return great == 0 && good == 0 && fullCombo(); }
};

class JudgementLog {
public:
    // Empties the log for a round whose life bar holds fullLife and that
    // starts with startLife of it.
    void start(int32_t fullLife, int32_t startLife, size_t expected = 0);
    void add(const JudgementEntry& entry);

    const std::vector<JudgementEntry>& entries() const { return judged; }
    // The life of a full bar, which every entry's life is measured against.
    int32_t fullLife() const { return full; }
    // The life before the first entry, of the same full bar.
    int32_t startLife() const { return starting; }
    // An entry's life as a share of the full bar, 0 to 1.
    double lifeShare(const JudgementEntry& entry) const;
    JudgementSummary summary() const;

private:
    std::vector<JudgementEntry> judged;
    int32_t full = 0;
    int32_t starting = 0;
};
