/*
 * Bytes go from poll and read through the decoder into a key queue, which pop empties in arrival
 * order. A pump that reads no bytes still passes the elapsed time to the decoder, so a pending ESC
 * can be settled by silence alone. End of file or a hard error sets a lasting flag that stops
 * further reads, while queued keys can still be popped.
 */
#include "platform/terminal_input.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace zevra {

TerminalInput::TerminalInput(int fd) : fd_(fd) {
    // The field editor answers a character without a PC code with the bell.
    decoder_.mark_refused();
}

std::chrono::milliseconds TerminalInput::since(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t);
}

void TerminalInput::take(const std::vector<Key>& decoded) { keys_.insert(keys_.end(), decoded.begin(), decoded.end()); }

void TerminalInput::pump(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    int ready = ended_ ? 0 : ::poll(&p, 1, timeout_ms);
    // A signal ends the wait early, so the caller gets to run, for instance to redraw after a
    // resize.
    if (ready < 0 && errno == EINTR) return;
    if (ready > 0) {
        char bytes[256];
        ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n > 0) {
            // Measured before last_byte_ moves, or the gap would always be about zero.
            auto elapsed = since(last_byte_);
            last_byte_ = SteadyClock::now();
            take(decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), elapsed));
            return;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
    } else if (ready < 0) {
        ended_ = true;
    }
    take(decoder_.tick(since(last_byte_)));
}

int TerminalInput::esc_wait_ms() const {
    if (!decoder_.esc_pending()) return -1;
    auto left = KeyDecoder::ESC_TIMEOUT - since(last_byte_);
    // With 10 ms left this gives 11, and when overdue 1, never the -1 that waits without limit.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0) + 1);
}

std::optional<Key> TerminalInput::pop() {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

bool TerminalInput::holds(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

std::optional<CursorReport> TerminalInput::await_cursor_report(std::chrono::milliseconds within) {
    decoder_.take_cursor_report();  // one left from an earlier question is no answer to this one
    decoder_.expect_cursor_report();
    auto deadline = SteadyClock::now() + within;
    while (!ended_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0) break;
        // Typed keys can end a pump early, so each round waits only for what remains.
        pump(static_cast<int>(left));
        if (auto report = decoder_.take_cursor_report()) return report;
    }
    return std::nullopt;
}

}  // namespace zevra
