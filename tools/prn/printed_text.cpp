#include "prn/printed_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace zevra::prn {

namespace {

constexpr char ESC = 27, FORM_FEED = 12, CR = 13, LF = 10;
// Epson master-select bits.
constexpr int CONDENSED = 4, EMPHASIZED = 8, DOUBLE_STRIKE = 16, DOUBLE_WIDTH = 32;
constexpr int PAGE_RULE_WIDTH = 80;

std::string attributes_of(int mode) {
    std::string sgr = "\x1b[0";
    if (mode & (EMPHASIZED | DOUBLE_STRIKE | DOUBLE_WIDTH))
        sgr += ";1";
    else if (mode & CONDENSED)
        sgr += ";2";
    return sgr + "m";
}

}  // namespace

std::string page_rule() {
    std::string rule;
    for (int i = 0; i < PAGE_RULE_WIDTH; ++i) rule += "─";
    return rule;
}

std::string printed_to_utf8(std::string_view bytes, bool attributes) {
    std::string out;
    bool line_started = false;
    // The printer keeps its mode from line to line; the screen's attributes end with each line,
    // so that a pager showing part of a page shows it right, and start again with the next.
    int mode = 0;
    auto shown = [&] { return attributes && attributes_of(mode) != attributes_of(0); };
    auto end_line = [&] {
        if (shown()) out += attributes_of(0);
        out += '\n';
        line_started = false;
    };
    auto start_line = [&] {
        if (!line_started && shown()) out += attributes_of(mode);
        line_started = true;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == ESC) {
            if (i + 1 < bytes.size() && bytes[i + 1] == '!') {
                if (i + 2 >= bytes.size()) break;  // cut short: no mode to take
                mode = static_cast<std::uint8_t>(bytes[i + 2]);
                i += 2;
                if (attributes && line_started) out += attributes_of(mode);
            }
            continue;  // another escape is no text either
        }
        if (b == CR) continue;
        if (b == LF) {
            end_line();
            continue;
        }
        if (b == FORM_FEED) {
            if (line_started) end_line();
            out += page_rule();
            line_started = true;
            continue;
        }
        start_line();
        out += cp437_to_utf8(static_cast<std::uint8_t>(b));
    }
    if (line_started) end_line();
    return out;
}

}  // namespace zevra::prn
