#include "platform/terminal.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/fd_io.h"
#include "platform/screen_encoder.h"
#include "platform/terminal_input.h"
#include "platform/terminal_restore.h"

namespace zevra {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto FLUSH_INTERVAL = std::chrono::milliseconds(20);
constexpr auto CURSOR_ANSWER_WAIT = std::chrono::milliseconds(200);

bool linux_console() {
    const char* term = std::getenv("TERM");
    return term && std::strncmp(term, "linux", 5) == 0;
}

}  // namespace

// The program's thread and the flusher share the encoder under the mutex. The flusher is what
// sends the last thing written when the program then works a while without writing again (a
// message before a long sort): no later write or key wait would come to send it.
struct Terminal::Impl {
    Impl(int in, int out) : in_fd(in), out_fd(out), console(linux_console()), encoder(console), input(in) {
        flusher = start_flusher_thread([this] { flush_loop(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        flusher.join();
    }

    int in_fd;
    int out_fd;
    bool console;
    ScreenEncoder encoder;
    TerminalInput input;

    std::mutex mutex;
    std::condition_variable wake;
    std::thread flusher;
    bool stop = false;
    bool suspended = false;
    SteadyClock::time_point first_pending{};

    bool entered = false;
    bool have_termios = false;
    termios saved{};
    // The screen being shown (every call passes the same one), for the redraw after a resize.
    const TextScreen* screen = nullptr;
    // Where the terminal said the cursor was, at the start or after a child.
    std::optional<CursorReport> reported;

    // Runs a change of the encoder, and starts the flusher's count when it is the first change
    // since the last frame (the mutex is held).
    template <typename Change>
    void change(Change&& apply) {
        bool was_pending = encoder.pending();
        apply(encoder);
        if (!was_pending && encoder.pending()) {
            first_pending = SteadyClock::now();
            wake.notify_one();
        }
    }

    // Asks the terminal where its cursor is (DSR); keys typed around the answer stay keys.
    void ask_cursor_position() {
        reported.reset();
        if (!::isatty(in_fd) || !::isatty(out_fd)) return;
        static const char query[] = "\x1b[6n";
        if (::write(out_fd, query, sizeof query - 1) != static_cast<ssize_t>(sizeof query - 1)) return;
        reported = input.await_cursor_report(CURSOR_ANSWER_WAIT);
    }

    // Everything pending goes out now (the mutex is held).
    void write_out() {
        if (suspended) return;
        FlusherWrite announced;
        if (restore_done()) {
            encoder.drop_pending();
            return;
        }
        std::string frame = encoder.take_frame();
        if (!frame.empty()) write_all(out_fd, frame.data(), frame.size());
    }

    void flush_loop() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (!encoder.pending() || suspended) {
                wake.wait(lock);
                continue;
            }
            auto due = first_pending + FLUSH_INTERVAL;
            if (wake.wait_until(lock, due, [&] { return stop || !encoder.pending(); })) continue;
            write_out();
        }
    }

    void arm() { arm_restore(in_fd, out_fd, have_termios ? &saved : nullptr, reset_sequence(console)); }

    void go_raw() {
        if (!have_termios) return;
        termios raw = raw_mode(saved);
        ::tcsetattr(in_fd, TCSANOW, &raw);
    }

    // Attributes, cursor and termios as they were before the program (the mutex is held).
    void put_back() {
        write_out();
        std::string reset = reset_sequence(console);
        write_all(out_fd, reset.data(), reset.size());
        if (have_termios) ::tcsetattr(in_fd, TCSANOW, &saved);
        disarm_restore();
        encoder.forget_shown();
    }
};

Terminal::Terminal(int in_fd, int out_fd) : impl_(new Impl(in_fd, out_fd)), in_fd_(in_fd), out_fd_(out_fd) {}

Terminal::~Terminal() {
    if (impl_->entered) leave();
    delete impl_;
}

TerminalInput& Terminal::input() { return impl_->input; }

bool Terminal::size_ok(int out_fd, std::string& message) {
    if (!::isatty(out_fd)) return true;
    winsize ws{};
    if (::ioctl(out_fd, TIOCGWINSZ, &ws) != 0) return true;
    if (ws.ws_col == 0 && ws.ws_row == 0) return true;  // a terminal that does not know its size
    if (ws.ws_col >= SCREEN_COLS && ws.ws_row >= SCREEN_ROWS) return true;
    message = "La terminal debe tener al menos 80 columnas y 25 filas (tiene " +
              std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) + ").";
    return false;
}

void Terminal::enter() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->entered) return;
    if (::isatty(in_fd_) && ::tcgetattr(in_fd_, &impl_->saved) == 0) impl_->have_termios = true;
    // TCSANOW keeps the keys typed ahead during a transfer from the previous program.
    impl_->go_raw();
    // The display is shared with whoever ran before (a shell, the program that transferred
    // here): the program starts writing where that one left the cursor.
    impl_->ask_cursor_position();
    impl_->change([](ScreenEncoder& e) {
        // Without line wrap, a glyph in column 80 of row 25 never scrolls the terminal.
        e.append("\x1b[?7l");
        e.forget_shown();
    });
    impl_->entered = true;
    impl_->arm();
    install_restore_handlers();
}

void Terminal::leave() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->entered) return;
    impl_->suspended = false;
    impl_->put_back();
    impl_->entered = false;
}

void Terminal::cell_written(const TextScreen& screen, int row, int col) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    impl_->change([&](ScreenEncoder& e) { e.cell(row, col, screen.at(row, col)); });
}

void Terminal::scrolled(const TextScreen& screen, int top, int bottom) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    impl_->change([&](ScreenEncoder& e) { e.scrolled(screen.cells(), top, bottom); });
}

void Terminal::repaint(const TextScreen& screen) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    impl_->change([&](ScreenEncoder& e) { e.repaint(screen.cells()); });
}

void Terminal::cursor_changed(const TextScreen& screen) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    impl_->encoder.cursor(screen.cursor_row(), screen.cursor_col(), screen.cursor_visible(), screen.cursor_shape());
}

void Terminal::bell() {
    std::lock_guard lock(impl_->mutex);
    impl_->change([](ScreenEncoder& e) { e.bell(); });
}

void Terminal::flush() {
    std::lock_guard lock(impl_->mutex);
    impl_->write_out();
}

void Terminal::redraw_if_resized() {
    std::lock_guard lock(impl_->mutex);
    // While a child has the terminal the resize is its business; the note waits for our turn.
    if (!impl_->entered || impl_->suspended || !impl_->screen) return;
    if (!take_resize_note()) return;
    impl_->change([&](ScreenEncoder& e) { e.redraw_all(impl_->screen->cells()); });
}

void Terminal::suspend() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->entered || impl_->suspended) return;
    impl_->put_back();
    impl_->suspended = true;
}

void Terminal::resume() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->entered || !impl_->suspended) return;
    impl_->suspended = false;
    impl_->go_raw();
    impl_->ask_cursor_position();
    // The program takes the cursor up again from the answer asked for above.
    impl_->change([](ScreenEncoder& e) {
        e.append(CHILD_LEFTOVERS_RESET);
        e.append("\x1b[?7l");
        e.forget_shown();
        e.resend_cursor();
    });
    impl_->arm();
}

bool Terminal::take_reported_cursor(int& row, int& col) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->reported) return false;
    row = impl_->reported->row;
    col = impl_->reported->col;
    impl_->reported.reset();
    return true;
}

}  // namespace zevra
