#include "PlainDecimal.h"

#include <cstdint>

bool readPlainDecimal(std::string_view text, double& value) {
    // Up to 15 digits the digits and the power of ten are both doubles held
    // exactly, and their quotient is the correctly rounded value.
    static const double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // The first nine digits are gathered in 32 bits: 64-bit sums, and the
    // conversion of 64 bits to a double, take helper calls on the handheld.
    uint32_t small = 0;
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1;  // digits after the point, -1 before it
    for (char c : text) {
        if (c == '.') {
            if (fraction >= 0) return false;
            fraction = 0;
        } else if (c >= '0' && c <= '9' && digits < 15) {
            const unsigned digit = static_cast<unsigned>(c - '0');
            if (digits < 9) {
                small = small * 10 + digit;
            } else {
                if (digits == 9) mantissa = small;
                mantissa = mantissa * 10 + digit;
            }
            ++digits;
            if (fraction >= 0) ++fraction;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    value = digits <= 9 ? static_cast<double>(small) : static_cast<double>(mantissa);
    // A whole number needs no division (a soft-float call on the handheld).
    if (fraction > 0) value /= PowersOfTen[fraction];
    if (negative) value = -value;
    return true;
}
