// Titles in UTF-8 drawn with the Latin-1 font: what it has as itself, the
// rest as a close ASCII form or "?".
#include "text/FontText.h"

#include <gtest/gtest.h>

namespace {

TEST(FontText, LatinOneAsItselfOthersAsAsciiOrAQuestionMark) {
    struct Case {
        const char* utf8;
        std::string font;
    };
    for (const Case& c : {Case{"plain", "plain"}, Case{"V\xC2\xB3", "V\xB3"}, Case{"Caf\xC3\xA9", "Caf\xE9"},
                          Case{"\xE2\x80\x9CQuoted\xE2\x80\x9D", "\"Quoted\""}, Case{"Wait\xE2\x80\xA6", "Wait..."},
                          Case{"A\xE2\x80\x93Z", "A-Z"}, Case{"\xE6\x9D\xB1\xE6\x96\xB9", "??"},
                          Case{"bad \xFF byte", "bad ? byte"}, Case{"cut \xC3", "cut ?"},
                          Case{"\xEF\xBF\xBD", "?"}}) {
        EXPECT_EQ(fontText(c.utf8), c.font) << c.utf8;
        EXPECT_EQ(fontLength(c.utf8), c.font.size());
    }
}

}  // namespace
