#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace zevra {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::size_t MAX_PARAMS = 16;

// "ESC [ n ~" as VT220, xterm, rxvt and the Linux console send it (rxvt ends the Ctrl forms
// with '^' and '@' instead of '~').
int tilde_key(int n) {
    switch (n) {
        case 1: case 7: return scan::HOME;
        case 2: return scan::INS;
        case 3: return scan::DEL;
        case 4: case 8: return scan::END;
        case 5: return scan::PGUP;
        case 6: return scan::PGDN;
        case 11: return scan::F1;
        case 12: return scan::F2;
        case 13: return scan::F3;
        case 14: return scan::F4;
        case 15: return scan::F5;
        case 17: return scan::F6;
        case 18: return scan::F7;
        case 19: return scan::F8;
        case 20: return scan::F9;
        case 21: return scan::F10;
        default: return 0;
    }
}

// Final bytes shared by the CSI and SS3 forms: arrows, Home, End, and PF1-PF4 as F1-F4.
int cursor_key(std::uint8_t final_byte) {
    switch (final_byte) {
        case 'A': return scan::UP;
        case 'B': return scan::DOWN;
        case 'C': return scan::RIGHT;
        case 'D': return scan::LEFT;
        case 'H': return scan::HOME;
        case 'F': return scan::END;
        case 'P': return scan::F1;
        case 'Q': return scan::F2;
        case 'R': return scan::F3;
        case 'S': return scan::F4;
        default: return 0;
    }
}

// The first parameter of "n;m", -1 when it is not a plain number (private markers, garbage).
int first_param(const std::string& params) {
    int n = 0;
    bool digits = false;
    for (char c : params) {
        if (c == ';') break;
        if (c < '0' || c > '9') return -1;
        if (n < 1000) n = n * 10 + (c - '0');
        digits = true;
    }
    return digits ? n : 0;
}

// "row;col" as a cursor report has it; nullopt for any other form.
std::optional<CursorReport> report_position(const std::string& params) {
    auto semi = params.find(';');
    if (semi == std::string::npos || semi == 0 || semi + 1 == params.size()) return std::nullopt;
    std::string col = params.substr(semi + 1);
    if (col.find(';') != std::string::npos) return std::nullopt;
    int r = first_param(params), c = first_param(col);
    if (r < 1 || c < 1) return std::nullopt;
    return CursorReport{r, c};
}

}  // namespace

void KeyDecoder::reset() {
    state_ = State::ground;
    params_.clear();
    overlong_ = false;
    has_intermediate_ = false;
    utf8_left_ = 0;
}

std::vector<Key> KeyDecoder::feed(std::string_view bytes, std::chrono::milliseconds elapsed) {
    std::vector<Key> out = tick(elapsed);
    for (char c : bytes) byte(static_cast<std::uint8_t>(c), out);
    return out;
}

std::vector<Key> KeyDecoder::tick(std::chrono::milliseconds elapsed) {
    std::vector<Key> out;
    if (state_ == State::escape && elapsed >= ESC_TIMEOUT) {
        out.push_back(Key::character(keys::ESC));
        reset();
    }
    return out;
}

void KeyDecoder::ground_byte(std::uint8_t b, std::vector<Key>& out) {
    if (b == 0) return;
    if (b == ESC) {
        state_ = State::escape;
        return;
    }
    if (b == 0x7F || b == 0x08) {
        out.push_back(Key::character(keys::BACKSPACE));
        return;
    }
    if (b < 0x80) {
        out.push_back(Key::character(b));
        return;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        utf8_length_ = 2;
        code_point_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8_length_ = 3;
        code_point_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8_length_ = 4;
        code_point_ = b & 0x07;
    } else {
        return;  // a stray continuation byte or an invalid lead byte
    }
    utf8_left_ = utf8_length_ - 1;
    state_ = State::utf8;
}

void KeyDecoder::byte(std::uint8_t b, std::vector<Key>& out) {
    switch (state_) {
        case State::ground:
            ground_byte(b, out);
            return;

        case State::escape:
            if (b == '[') {
                state_ = State::csi;
            } else if (b == 'O') {
                state_ = State::ss3;
            } else {
                // Not a sequence: the Esc key, typed just before the next key.
                out.push_back(Key::character(keys::ESC));
                reset();
                ground_byte(b, out);
            }
            return;

        case State::csi:
            if (b == '[' && params_.empty() && !has_intermediate_) {
                state_ = State::csi_bracket;
            } else if (b >= 0x30 && b <= 0x3F) {
                if (has_intermediate_ || params_.size() >= MAX_PARAMS) overlong_ = true;
                else params_.push_back(static_cast<char>(b));
            } else if (b >= 0x20 && b <= 0x2F) {
                has_intermediate_ = true;
            } else if (b >= 0x40 && b <= 0x7E) {
                finish_csi(b, out);
            } else {
                // A control or non-ASCII byte cannot be part of a sequence: the sequence so
                // far is garbage, the byte is input of its own.
                reset();
                ground_byte(b, out);
            }
            return;

        case State::csi_bracket:
            // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
            reset();
            if (b >= 'A' && b <= 'E') out.push_back(Key::extended(scan::F1 + (b - 'A')));
            else if (b < 0x20 || b >= 0x7F) ground_byte(b, out);
            return;

        case State::ss3:
            if (b >= 0x30 && b <= 0x3F) {
                // Old xterms put a modifier here: ESC O 2 P.
                if (params_.size() >= MAX_PARAMS) overlong_ = true;
                else params_.push_back(static_cast<char>(b));
            } else if (b >= 0x40 && b <= 0x7E) {
                finish_ss3(b, out);
            } else {
                reset();
                ground_byte(b, out);
            }
            return;

        case State::utf8:
            if ((b & 0xC0) != 0x80) {
                reset();
                ground_byte(b, out);
                return;
            }
            code_point_ = (code_point_ << 6) | (b & 0x3F);
            if (--utf8_left_ > 0) return;
            {
                static constexpr char32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
                char32_t cp = code_point_;
                bool valid = cp >= MINIMUM[utf8_length_] && cp <= 0x10FFFF &&
                             !(cp >= 0xD800 && cp <= 0xDFFF);
                reset();
                if (!valid) return;
                // The glyphs of the control codes 1-31 are screen characters, not keys: typed,
                // they would act as Ctrl-A.. or as the soft keys.
                if (auto code = unicode_to_cp437(cp); code && *code >= 32)
                    out.push_back(Key::character(*code));
                else if (mark_refused_)
                    out.push_back(Key::refused());
            }
            return;
    }
}

void KeyDecoder::finish_csi(std::uint8_t final_byte, std::vector<Key>& out) {
    bool garbage = overlong_ || has_intermediate_;
    int n = first_param(params_);
    bool two_numbers = params_.find(';') != std::string::npos;
    auto position = final_byte == 'R' ? report_position(params_) : std::nullopt;
    reset();
    if (garbage || n < 0) return;
    // An answer to "where is the cursor", also one that came too late for its question (a slow
    // line), must not reach the program as F3, also when the cursor was on row 1.
    if (final_byte == 'R' && two_numbers && (cursor_reports_owed_ > 0 || n != 1)) {
        if (cursor_reports_owed_ > 0) --cursor_reports_owed_;
        if (position) cursor_report_ = position;
        return;
    }
    int scan_code = 0;
    if (final_byte == '~' || final_byte == '^' || final_byte == '@') {
        scan_code = tilde_key(n);
    } else if (final_byte >= 'a' && final_byte <= 'd') {
        scan_code = cursor_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A'));  // rxvt Shift-arrows
    } else {
        scan_code = cursor_key(final_byte);
    }
    if (scan_code) out.push_back(Key::extended(scan_code));
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte, std::vector<Key>& out) {
    bool garbage = overlong_ || first_param(params_) < 0;
    reset();
    if (garbage) return;
    if (int scan_code = cursor_key(final_byte)) {
        out.push_back(Key::extended(scan_code));
    } else if (final_byte == 'M') {
        out.push_back(Key::character(keys::ENTER));  // keypad Enter in application mode
    } else if (final_byte >= 'j' && final_byte <= 'y') {
        out.push_back(Key::character(final_byte - 0x40));  // keypad * + , - . / 0-9
    }
}

}  // namespace zevra
