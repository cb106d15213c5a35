#pragma once
// Turns the bytes a Linux terminal sends into the PC's key codes. It does no I/O and reads no
// clock: the caller passes the bytes as they arrived and the time elapsed since the previous
// byte, so the lone-Esc rule is exact and testable.
//
// - The escape sequences of xterm, VT220, rxvt and the Linux console for the arrows, Home, End,
//   Ins, Del, PgUp, PgDn and F1-F10 (CSI and SS3 forms, "ESC [ n ~", "ESC [ [ A" for the
//   console's F1-F5) become extended keys; modifiers are ignored, so Shift-Up is Up.
// - UTF-8 characters become their CP437 byte; characters without one are dropped.
// - 127 (DEL) and 8 become Backspace 8; CR is Enter 13; NUL is dropped, since a character 0
//   would read as the start of an extended key.
// - An ESC with nothing after it within ESC_TIMEOUT is the Esc key (27).
// - A sequence may arrive split across reads; one that is not a known key is dropped whole.
// - A cursor position report (ESC [ row ; col R, the terminal's answer to "where is the
//   cursor") is no key but an event of its own (take_cursor_report): the one form of F3 ending
//   in R with two numbers is xterm's modified F3, whose first number is always 1, and an answer
//   the terminal still owes is the report whatever its row (see expect_cursor_report).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace zevra {

struct CursorReport {
    int row = 0;
    int col = 0;
    bool operator==(const CursorReport&) const = default;
};

class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds ESC_TIMEOUT{30};

    // `bytes` arrived together, `elapsed` after the byte before them.
    std::vector<Key> feed(std::string_view bytes, std::chrono::milliseconds elapsed);
    // No byte arrived; `elapsed` is the time since the last byte. Gives the Esc of a lone ESC
    // once ESC_TIMEOUT has passed.
    std::vector<Key> tick(std::chrono::milliseconds elapsed);

    // True while a lone ESC waits for its time-out: the reader must come back by then.
    bool esc_pending() const { return state_ == State::escape; }
    // True while any sequence or character is incomplete.
    bool incomplete() const { return state_ != State::ground; }

    // The terminal was asked where its cursor is and has not answered yet: its answer, when it
    // comes, is a report and never a key (one call per question).
    void expect_cursor_report() { ++cursor_reports_owed_; }
    // The last cursor position reported since the previous call, if any.
    std::optional<CursorReport> take_cursor_report() { return std::exchange(cursor_report_, std::nullopt); }

    // From now on a character without a code of its own gives Key::refused() in its place
    // instead of nothing, so that a field can answer it.
    void mark_refused() { mark_refused_ = true; }

private:
    enum class State { ground, escape, csi, csi_bracket, ss3, utf8 };

    void byte(std::uint8_t b, std::vector<Key>& out);
    void ground_byte(std::uint8_t b, std::vector<Key>& out);
    void finish_csi(std::uint8_t final_byte, std::vector<Key>& out);
    void finish_ss3(std::uint8_t final_byte, std::vector<Key>& out);
    void reset();

    State state_ = State::ground;
    // Parameter bytes of the CSI being read (capped; a longer one is garbage anyway).
    std::string params_;
    bool overlong_ = false;
    bool mark_refused_ = false;
    bool has_intermediate_ = false;
    // The UTF-8 character being read.
    char32_t code_point_ = 0;
    int utf8_left_ = 0;
    int utf8_length_ = 0;
    int cursor_reports_owed_ = 0;
    std::optional<CursorReport> cursor_report_;
};

}  // namespace zevra
