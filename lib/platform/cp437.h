#pragma once
// Code page 437, the character set of the old display and of every text field in the files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevra {

// Unicode code point shown for a CP437 code; 1-31 are their glyphs, 127 is "⌂", 0 a blank.
char32_t cp437_to_unicode(std::uint8_t code);
// The CP437 code of a code point, if it has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);
// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t cp);
// UTF-8 of one CP437 code / of CP437 bytes.
std::string cp437_to_utf8(std::uint8_t code);
std::string cp437_to_utf8(std::string_view bytes);
// CP437 bytes of a UTF-8 text; characters without a code are dropped.
std::string utf8_to_cp437(std::string_view utf8);
// The same, listing in `refused` (blank-separated, as typed) every character that has no code.
std::string utf8_to_cp437(std::string_view utf8, std::string* refused);

}  // namespace zevra
