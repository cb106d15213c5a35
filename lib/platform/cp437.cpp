/*
 * Converts text between code page 437 and UTF-8 through one table of 256 code points and a reverse
 * map built from it. Towards UTF-8 each byte has a result; the other way, characters outside the
 * table and malformed bytes are left out and, if the caller asks, reported.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace zevra {

namespace {

constexpr std::array<char32_t, 256> TABLE = {
#include "platform/cp437_table.inc"
};

const std::unordered_map<char32_t, std::uint8_t>& reverse_table() {
    // Built on the first call and kept for the run; initialisation of a local static is
    // thread-safe.
    static const auto map = [] {
        std::unordered_map<char32_t, std::uint8_t> m;
        // Counting down lets the lowest code win where two codes show the same character. Code 0
        // is left out, so no character is ever turned into a zero byte through this map.
        for (int i = 255; i >= 1; --i) m[TABLE[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
        // Pins the blank to 32, whatever other code may also show as one.
        m[U' '] = 32;
        return m;
    }();
    return map;
}


}  // namespace

// U+00F1 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x31 give C3 B1.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t cp437_to_unicode(std::uint8_t code) { return TABLE[code]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t cp) {
    auto& m = reverse_table();
    auto it = m.find(cp);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

std::string cp437_to_utf8(std::uint8_t code) {
    std::string out;
    append_utf8(out, TABLE[code]);
    return out;
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) append_utf8(out, TABLE[c]);
    return out;
}

std::string utf8_to_cp437(std::string_view s, std::string* refused) {
    std::string out;
    std::size_t i = 0;
    // Does nothing without a list to fill, which is how the one-argument form drops characters
    // silently.
    auto refuse = [&](std::string_view what) {
        if (!refused) return;
        if (!refused->empty()) *refused += ' ';
        *refused += what;
    };
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { refuse("(byte no UTF-8)"); ++i; continue; }
        // Checked before the continuation bytes are read, so the loop below never reads past the
        // end.
        if (i + len > s.size()) { refuse("(byte no UTF-8)"); break; }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips only the lead byte, so reading picks up at the next one: C3 41 reports one bad
        // byte and still yields A.
        if (!ok) { refuse("(byte no UTF-8)"); ++i; continue; }
        i += len;
        // ASCII bypasses the map, so a line feed stays byte 10; the table holds glyphs for the
        // control codes.
        if (cp < 0x80) { out.push_back(static_cast<char>(cp)); continue; }
        if (auto code = unicode_to_cp437(cp)) out.push_back(static_cast<char>(*code));
        else refuse(s.substr(i - len, len));
    }
    return out;
}

std::string utf8_to_cp437(std::string_view utf8) { return utf8_to_cp437(utf8, nullptr); }

}  // namespace zevra
