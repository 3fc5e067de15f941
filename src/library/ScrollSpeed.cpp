/*
 * Keeps a scroll speed as a flag and one whole number, and converts it to and from text, a place
 * in one ring of choices, and the frame the arrows scroll by. followingTempo and constant clamp
 * what they are given, while parse checks the range first and refuses what they would quietly
 * adjust. index and atIndex are inverses over the whole ring, tempo choices first, so stepped
 * crosses between the two kinds without a special case.
 */
#include "ScrollSpeed.h"

#include <algorithm>
#include <cctype>

namespace {

// 32 - 2 + 1 = 31, so indexes 0 to 30 follow the tempo and 31 (C100) to 121 (C1000) are constant.
constexpr int TempoCount = ScrollSpeed::HighestQuarters - ScrollSpeed::LowestQuarters + 1;

std::string trimmedText(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Plain decimal digits with at most one point, in hundredths; false for
// anything else, more than two decimals that are not zeros, or past 10 000.
bool hundredthsOf(const std::string& text, long& hundredths) {
    long whole = 0, fraction = 0;
    int decimals = 0, digits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        ++digits;
        if (!point) {
            whole = whole * 10 + (c - '0');
            // Tested at each digit, so a long run of digits is refused before whole can overflow.
            if (whole > 10000) return false;
        } else if (decimals < 2) {
            fraction = fraction * 10 + (c - '0');
            ++decimals;
        } else if (c != '0') {
            return false;
        }
    }
    // Refuses an empty text and a lone point.
    if (digits == 0) return false;
    // Pads to two decimals: "1.5" has fraction 5, which becomes 50, giving 150.
    for (; decimals < 2; ++decimals) fraction *= 10;
    hundredths = whole * 100 + fraction;
    return true;
}

}  // namespace

ScrollSpeed ScrollSpeed::followingTempo(int quarters) {
    return ScrollSpeed(false, std::clamp(quarters, LowestQuarters, HighestQuarters));
}

ScrollSpeed ScrollSpeed::constant(int pixelsPerSecond) {
    const int held = std::clamp(pixelsPerSecond, LowestConstant, HighestConstant);
    // Rounds down to a step: 457 is 357 above the lowest, 357 % 10 is 7, so 450 remains.
    return ScrollSpeed(true, held - (held - LowestConstant) % ConstantStep);
}

int ScrollSpeed::index() const {
    if (!constantSpeed) return amount - LowestQuarters;
    return TempoCount + (amount - LowestConstant) / ConstantStep;
}

ScrollSpeed ScrollSpeed::atIndex(int index) {
    if (index < TempoCount) return followingTempo(LowestQuarters + index);
    return constant(LowestConstant + (index - TempoCount) * ConstantStep);
}

ScrollSpeed ScrollSpeed::stepped(int count) const {
    // The remainder keeps the sign of count, so Count is added before the last one: from index 0,
    // a count of -1 gives (0 - 1 + 122) % 122 = 121, which is C1000.
    const int turned = (index() + count % Count + Count) % Count;
    return atIndex(turned);
}

std::string ScrollSpeed::text() const {
    if (constantSpeed) return "C" + std::to_string(amount);
    static const char* const Quarters[] = {"", ".25", ".5", ".75"};
    return "x" + std::to_string(amount / 4) + Quarters[amount % 4];
}

bool ScrollSpeed::parse(const std::string& given, ScrollSpeed& speed) {
    std::string text = trimmedText(given);
    if (text.empty()) return false;
    const char letter = static_cast<char>(tolower(static_cast<unsigned char>(text[0])));
    if (letter == 'c') {
        long hundredths;
        // The point is looked for separately because hundredthsOf would accept "C450.0".
        if (!hundredthsOf(text.substr(1), hundredths) || text.find('.') != std::string::npos) return false;
        const long pixels = hundredths / 100;
        if (pixels < LowestConstant || pixels > HighestConstant || pixels % ConstantStep != 0) return false;
        speed = constant(static_cast<int>(pixels));
        return true;
    }
    if (letter == 'x') text = text.substr(1);
    long hundredths;
    // Only whole quarters pass: "1.5" is 150 and gives 6 quarters, while "1.3" is 130 and is
    // refused.
    if (!hundredthsOf(text, hundredths) || hundredths % 25 != 0) return false;
    const long quarters = hundredths / 25;
    if (quarters < LowestQuarters || quarters > HighestQuarters) return false;
    speed = followingTempo(static_cast<int>(quarters));
    return true;
}

ScrollSpeed ScrollSpeed::parsedOr1(const std::string& text) {
    ScrollSpeed speed;
    return parse(text, speed) ? speed : ScrollSpeed();
}

ScrollFrame ScrollSpeed::frame(const ScrollTimeline::Moment& now) const {
    if (constantSpeed) return ScrollFrame::constant(amount);
    // Dividing by 4.0 keeps the quarters: 6 gives 1.5, where whole-number division would give 1.
    return ScrollFrame::followingTempo(now.position, ScrollPixelsPerBeat * (amount / 4.0) * now.speedFactor);
}
