#pragma once
// The bytes the terminal sends, read from its file descriptor and decoded into keys and cursor
// reports. One decoder sees every byte, so a sequence split across reads, or typed while the
// terminal was being asked where its cursor is, still comes out whole.
#include <chrono>
#include <deque>
#include <optional>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace zevra {

class TerminalInput {
public:
    explicit TerminalInput(int fd);

    int fd() const { return fd_; }

    // Reads what has arrived, waiting up to timeout_ms (-1: until something arrives).
    void pump(int timeout_ms);
    // How long a reader may wait before a lone ESC must be given as Esc (-1: no limit).
    int esc_wait_ms() const;
    bool esc_pending() const { return decoder_.esc_pending(); }
    // The input gave end of file or an error: no key will come any more.
    bool ended() const { return ended_; }

    std::optional<Key> pop();
    // Whether `key` is among the keys read and not yet taken.
    bool holds(Key key) const;

    // Asks nothing itself: the caller has just sent the question. Reads until the answer comes
    // or `within` has passed; keys typed meanwhile stay for the keyboard, and an answer that
    // comes later is no key.
    std::optional<CursorReport> await_cursor_report(std::chrono::milliseconds within);

private:
    using SteadyClock = std::chrono::steady_clock;
    static std::chrono::milliseconds since(SteadyClock::time_point t);
    void take(const std::vector<Key>& decoded);

    int fd_;
    KeyDecoder decoder_;
    std::deque<Key> keys_;
    SteadyClock::time_point last_byte_ = SteadyClock::now();
    bool ended_ = false;
};

}  // namespace zevra
