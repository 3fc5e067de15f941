// Plain decimals read by hand: exactly what strtod reads, at every count of
// digits up to the 15 taken, on either side of the point; anything else refused.
#include "charts/PlainDecimal.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

TEST(PlainDecimal, ReadsWhatStrtodReadsAtEveryLengthAndRefusesTheRest) {
    // The digits 9 and 10 on: where the sum moves from 32 bits to 64.
    const std::string digits = "987654321098765";
    for (size_t length = 1; length <= digits.size(); ++length) {
        for (size_t point = 0; point <= length; ++point) {
            for (const char* sign : {"", "-", "+"}) {
                const std::string text = sign + digits.substr(0, point) + "." + digits.substr(point, length - point);
                for (const std::string& each : {text, sign + digits.substr(0, length)}) {
                    double value = 0;
                    ASSERT_TRUE(readPlainDecimal(each, value)) << each;
                    EXPECT_EQ(value, std::strtod(each.c_str(), nullptr)) << each;
                }
            }
        }
    }
    for (const char* refused : {"", "-", ".", "1.2.3", "12a", "1e5", "1234567890123456", " 1"}) {
        double value = 7;
        EXPECT_FALSE(readPlainDecimal(refused, value)) << refused;
        EXPECT_EQ(value, 7) << refused;
    }
}
