/*
 * Keeps a round's judgements in the order they came and reduces them to counts, longest combo and
 * press timing. A round begins with start, which drops the previous entries; add then appends, and
 * summary walks the whole list afresh on each call.
 */
#include "JudgementLog.h"

#include <cmath>

uint32_t JudgementSummary::taps(uint8_t judgement) const {
    switch (judgement) {
    case Marvelous: return marvelous;
    case Perfect: return perfect;
    case Great: return great;
    case Good: return good;
    case Boo: return boo;
    case Missed: return missed;
    default: return 0;
    }
}

void JudgementLog::start(int32_t fullLife, int32_t startLife, size_t expected) {
    judged.clear();
    // Room for the round's judgements up front: no reallocation during play.
    judged.reserve(expected);
    full = fullLife;
    starting = startLife;
}

void JudgementLog::add(const JudgementEntry& entry) { judged.push_back(entry); }

double JudgementLog::lifeShare(const JudgementEntry& entry) const {
    return full > 0 ? static_cast<double>(entry.life) / full : 0.0;
}

JudgementSummary JudgementLog::summary() const {
    JudgementSummary summary;
    // In the order the tap kinds are numbered from 1, so kind - 1 is the index: Great, 3, lands on
    // slot 2.
    uint32_t* taps[] = {&summary.marvelous, &summary.perfect, &summary.great,
                        &summary.good,      &summary.boo,     &summary.missed};
    int64_t sum = 0;
    uint64_t squares = 0;
    for (const JudgementEntry& entry : judged) {
        if (entry.kind >= Marvelous && entry.kind <= Missed) ++*taps[entry.kind - 1];
        if (entry.kind == HoldOK) ++summary.holdPiecesKept;
        if (entry.kind == HoldOK && entry.endsHold) ++summary.holdsKept;
        if (entry.kind == HoldNG) ++summary.holdsLetGo;
        if (entry.kind == MineHit) ++summary.minesHit;
        if (entry.combo > summary.maxCombo) summary.maxCombo = entry.combo;
        if (entry.pressed()) {
            ++summary.timing.steps;
            sum += entry.errorMs;
            // Widened before multiplying: the square of an error above 46340 ms no longer fits 32
            // bits.
            squares += static_cast<uint64_t>(static_cast<int64_t>(entry.errorMs) * entry.errorMs);
        }
    }
    const uint32_t steps = summary.timing.steps;
    if (steps == 0) return summary;
    const double mean = static_cast<double>(sum) / steps;
    // Errors of 10 and 20 ms give 250 - 225 = 25, a spread of 5. Rounding can leave a tiny
    // negative, which the root must not see.
    const double variance = static_cast<double>(squares) / steps - mean * mean;
    summary.timing.meanMs = static_cast<int32_t>(std::lround(mean));
    summary.timing.spreadMs = static_cast<int32_t>(std::lround(std::sqrt(variance > 0 ? variance : 0)));
    return summary;
}
