#include "core/text/TextDecoding.h"

#include <gtest/gtest.h>

using velmora::text::visibleControls;

TEST(VisibleControls, ControlCharactersShowAsEscapesAndTheRestStays) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Бухгалтерия [3.0.1.1]", "Бухгалтерия [3.0.1.1]"},
        {"C:\\Базы\\Склад", "C:\\Базы\\Склад"}, // a backslash is no control character
        {"\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
        {"\x1b[2J\x1b[31mRed", "\\x1b[2J\\x1b[31mRed"},
        {"a\tb\r\nc", "a\\x09b\\x0d\\x0ac"},
        {"del\x7f", "del\\x7f"},
        {"csi\u009b31m", "csi\\x9b31m"},            // the one-character CSI of C1
        {"\u202eesab", "\\u202eesab"},              // right-to-left override
        {"a\u2028b", "a\\u2028b"},                  // line separator
        {"\u00a0неразрывный", "\u00a0неразрывный"}, // a no-break space is printable
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleControls(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown))
            << c.shown;
}
