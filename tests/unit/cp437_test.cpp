/*
 * Holds the code page tables to being inverses of each other, by converting codes to Unicode and
 * UTF-8 and back. The loops prove the mapping is one to one and free of terminal controls, while a
 * list of known characters pins codes that a consistent but wrong table would still pass.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zevra {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
    // Code 0 is left out because it shows as a blank, which converts back to 0x20 and not to 0.
    for (int code = 1; code < 256; ++code) {
        auto byte = static_cast<std::uint8_t>(code);
        std::string utf8 = cp437_to_utf8(byte);
        EXPECT_EQ(utf8_to_cp437(utf8), std::string(1, static_cast<char>(byte))) << code;
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte) << code;
    }
    // Code 0 has no glyph of its own on the old display: it shows as a blank.
    EXPECT_EQ(cp437_to_utf8(std::uint8_t{0}), " ");
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControl) {
    std::set<char32_t> seen;
    for (int code = 0; code < 256; ++code) {
        char32_t cp = cp437_to_unicode(static_cast<std::uint8_t>(code));
        // The two ranges are the C0 controls, and DEL with the C1 controls.
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) << code;
        // Code 0 shares its blank with code 0x20 and would count as a duplicate.
        if (code != 0) {
            EXPECT_TRUE(seen.insert(cp).second) << "two codes show U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST(Cp437, KnownCharacters) {
    struct Case {
        const char* utf8;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"┌", 0xDA}, {"░", 0xB0}, {"█", 0xDB}, {"á", 0xA0}, {"ñ", 0xA4}, {"Ñ", 0xA5},
        {"╔", 0xC9}, {"═", 0xCD}, {"╝", 0xBC}, {"│", 0xB3}, {"─", 0xC4}, {"▒", 0xB1},
        {"é", 0x82}, {"í", 0xA1}, {"ó", 0xA2}, {"ú", 0xA3}, {"ü", 0x81}, {"¿", 0xA8},
        {"¡", 0xAD}, {"º", 0xA7}, {"ª", 0xA6}, {"☺", 0x01}, {"•", 0x07}, {"♪", 0x0D},
        {"←", 0x1B}, {"⌂", 0x7F}, {"\u00a0", 0xFF}, {"A", 'A'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_cp437(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
        EXPECT_EQ(cp437_to_utf8(c.code), c.utf8) << c.utf8;
    }
}

TEST(Cp437, TextsConvertWholeAndDropWhatHasNoCode) {
    EXPECT_EQ(utf8_to_cp437("Año ┌─┐"), "A\xA4o \xDA\xC4\xBF");
    EXPECT_EQ(cp437_to_utf8(std::string_view("A\xA4o \xDA\xC4\xBF")), "Año ┌─┐");
    // The euro sign vanishes without a substitute, but the blank before it stays; the yen sign has
    // code 0x9D.
    EXPECT_EQ(utf8_to_cp437("5 €, 3 ¥"), "5 , 3 \x9D");
}

}  // namespace
}  // namespace zevra
