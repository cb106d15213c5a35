/*
 * Checks that printed_to_utf8 turns raw printer bytes into lines of UTF-8 text, running each input
 * once without and once with terminal attributes.
 */
#include "prn/printed_text.h"

#include <gtest/gtest.h>

namespace zevra::prn {
namespace {

// Appended piece by piece because the character takes several bytes in UTF-8, so the string's fill
// constructor cannot repeat it.
std::string rule() {
    std::string r;
    for (int i = 0; i < 80; ++i) r += "─";
    return r;
}

TEST(PrintedText, PrinterBytesBecomeLinesOfText) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string plain;
        // Attributes are closed before each line end and opened again on the next line while the
        // mode lasts. Mode 0x14 combines 0x04, which alone gives dim, with 0x10, and the result is
        // bold only.
        std::string with_attributes;
    } cases[] = {
        {"CR LF ends a line", "AB\r\nC\r\n", "AB\nC\n", "AB\nC\n"},
        {"a last line without its end still ends", "AB", "AB\n", "AB\n"},
        {"CP437 letters and box characters", std::string("\x82\xA4\xCD\xB3", 4) + "\r\n", "éñ═│\n", "éñ═│\n"},
        {"print modes", std::string("\x1b!\x08T\x1b!\x04") + "d\r\n", "Td\n", "\x1b[0;1mT\x1b[0;2md\x1b[0m\n"},
        {"mode 0 and double-width with emphasis", std::string("\x1b!(W\x1b!\0x\r\n", 9), "Wx\n",
         "\x1b[0;1mW\x1b[0mx\n"},
        {"the mode holds over the next line", std::string("\x1b!\x04") + "A\r\nB\r\n", "A\nB\n",
         "\x1b[0;2mA\x1b[0m\n\x1b[0;2mB\x1b[0m\n"},
        {"condensed with double-strike is bold", std::string("\x1b!\x14S\r\n"), "S\n", "\x1b[0;1mS\x1b[0m\n"},
        {"form feed and its line end make the page rule", "A\r\n\x0c\r\nB\r\n", "A\n" + rule() + "\nB\n",
         "A\n" + rule() + "\nB\n"},
        {"a form feed within a line starts its own", "A\x0c\r\n", "A\n" + rule() + "\n", "A\n" + rule() + "\n"},
        {"a sequence cut at the end is dropped", "A\x1b!", "A\n", "A\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printed_to_utf8(c.bytes, false), c.plain) << c.name;
        EXPECT_EQ(printed_to_utf8(c.bytes, true), c.with_attributes) << c.name;
    }
}

}  // namespace
}  // namespace zevra::prn
