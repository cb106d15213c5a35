#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/key_decoder.h"
#include "platform/runtime_error.h"

namespace zevra {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto FLUSH_INTERVAL = std::chrono::milliseconds(20);
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);

// The PC's colour numbers in the order of the ANSI palette: PC 1 is blue, ANSI 1 is red.
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::array<std::string, 256>& glyphs() {
    static const auto table = [] {
        std::array<std::string, 256> t;
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = cp437_to_utf8(static_cast<std::uint8_t>(i));
        return t;
    }();
    return table;
}

bool linux_console() {
    const char* term = std::getenv("TERM");
    return term && std::strncmp(term, "linux", 5) == 0;
}

// The console has no DECSCUSR (it would print the final "q"); it sets the cursor size with
// its own "ESC [ ? n c".
const char* shape_sequence(CursorShape shape, bool console) {
    if (console) return shape == CursorShape::underline ? "\x1b[?2c" : "\x1b[?6c";
    return shape == CursorShape::underline ? "\x1b[3 q" : "\x1b[1 q";
}

// Attributes off, cursor shown in the terminal's own shape, line wrap back on.
std::string reset_sequence(bool console) {
    return std::string("\x1b[0m\x1b[?25h") + (console ? "\x1b[?0c" : "\x1b[0 q") + "\x1b[?7h";
}

termios raw_mode(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// What the last way out needs, kept where a signal handler may reach it without locks or
// allocations.
struct RestoreState {
    std::atomic<bool> active{false};
    int in_fd = -1;
    int out_fd = -1;
    bool have_termios = false;
    termios saved{};
    char reset[64] = {};
    std::size_t reset_len = 0;
};
RestoreState g_restore;
// Set once the process is on its way out: nothing may be drawn after the reset.
std::atomic<bool> g_gone{false};
// The terminal changed its size: what it shows of the 80 x 25 cells may be cut or moved, so the
// whole screen is drawn again at the next look at the keyboard.
std::atomic<bool> g_resized{false};
// The flusher thread is writing to the terminal. The last way out waits for that write before
// it sends the reset, or the rest of the screen would land after it (cursor hidden, colours on).
std::atomic<bool> g_flusher_writing{false};
thread_local bool t_is_flusher = false;

void restore_now() {
    if (!g_restore.active.exchange(false)) return;
    g_gone = true;
    // The flusher starts no write once it sees g_gone; one under way gets a moment to end.
    if (!t_is_flusher) {
        for (int waited = 0; g_flusher_writing && waited < 200; ++waited) {
            struct timespec ms {0, 1000000};
            ::nanosleep(&ms, nullptr);
        }
    }
    write_all(g_restore.out_fd, g_restore.reset, g_restore.reset_len);
    if (g_restore.have_termios) ::tcsetattr(g_restore.in_fd, TCSANOW, &g_restore.saved);
}

constexpr int RESTORE_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// A crash puts the terminal back too: a user left with no echo and no wrap cannot even type a
// command that would reset it.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The flusher thread takes none of our signals: the restore runs on the program's thread, and
// a resize interrupts the program's wait for a key.
sigset_t signals_for_the_program_thread() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : RESTORE_SIGNALS) sigaddset(&set, sig);
    sigaddset(&set, SIGWINCH);
    return set;
}

std::terminate_handler g_previous_terminate = nullptr;

extern "C" void restore_on_signal(int sig) {
    int saved_errno = errno;
    restore_now();
    std::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered with the default action once this handler returns
    errno = saved_errno;
}

void restore_on_terminate() {
    restore_now();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

void restore_at_exit() { restore_now(); }

extern "C" void note_resize(int) { g_resized = true; }

void install_restore_handlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction sa{};
        sa.sa_handler = restore_on_signal;
        sigemptyset(&sa.sa_mask);
        for (int sig : RESTORE_SIGNALS) {
            struct sigaction old{};
            ::sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_IGN) continue;  // started with it ignored (nohup): keep it so
            ::sigaction(sig, &sa, nullptr);
        }
        // A stack overflow leaves no stack for the handler: it gets one of its own.
        static char crash_stack[64 * 1024];
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
            stack_t alt{};
            alt.ss_sp = crash_stack;
            alt.ss_size = sizeof crash_stack;
            ::sigaltstack(&alt, nullptr);
        }
        struct sigaction crash = sa;
        crash.sa_flags = SA_ONSTACK;
        for (int sig : FATAL_SIGNALS) ::sigaction(sig, &crash, nullptr);
        struct sigaction resize{};
        resize.sa_handler = note_resize;
        resize.sa_flags = SA_RESTART;
        sigemptyset(&resize.sa_mask);
        ::sigaction(SIGWINCH, &resize, nullptr);
        g_previous_terminate = std::set_terminate(restore_on_terminate);
        std::atexit(restore_at_exit);
    });
}

}  // namespace

struct Terminal::Impl {
    Impl(int in, int out) : in_fd(in), out_fd(out), console(linux_console()) {
        sigset_t blocked = signals_for_the_program_thread(), old;
        pthread_sigmask(SIG_BLOCK, &blocked, &old);
        flusher = std::thread([this] {
            t_is_flusher = true;
            flush_loop();
        });
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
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

    std::mutex mutex;
    std::condition_variable wake;
    std::thread flusher;
    bool stop = false;
    bool suspended = false;
    std::string buffer;
    SteadyClock::time_point first_pending{};

    // The cells as the program wrote them, and as the terminal is known to show them; only
    // the written cells that differ go out, at the next flush. A cell the terminal may show
    // otherwise (at start, after a child, after a resize) is unknown: written, it goes out
    // whatever it holds; not written, it is left as the program before left it.
    static constexpr std::uint32_t UNKNOWN = 0x10000;
    static std::uint32_t packed(Cell c) { return static_cast<std::uint32_t>(c.ch) | (static_cast<std::uint32_t>(c.attr) << 8); }
    std::array<Cell, SCREEN_CELLS> want{};
    std::array<std::uint32_t, SCREEN_CELLS> shown = unknown_cells();
    std::array<bool, SCREEN_CELLS> dirty{};
    bool any_dirty = false;

    static std::array<std::uint32_t, SCREEN_CELLS> unknown_cells() {
        std::array<std::uint32_t, SCREEN_CELLS> a;
        a.fill(UNKNOWN);
        return a;
    }

    // What the terminal was last told; 0 / -1 = not known (at start, after a child ran).
    int at_row = 0, at_col = 0;
    int emitted_attr = -1;
    int emitted_visible = -1;
    int emitted_shape = -1;
    bool drawn = false;  // glyphs in the buffer: hide the cursor while they are shown

    // The screen's cursor, as it should be once the buffer is out.
    bool cursor_dirty = false;
    int want_row = 1, want_col = 1;
    bool want_visible = true;
    CursorShape want_shape = CursorShape::underline;

    bool entered = false;
    // After a child: where it left the cursor, and what was typed meanwhile.
    int reported_row = 0, reported_col = 0;
    std::string typeahead;
    int late_cursor_reports = 0;

    // Asks the terminal where its cursor is (DSR); bytes around the answer are typed keys.
    void ask_cursor_position() {
        reported_row = reported_col = 0;
        if (!::isatty(in_fd) || !::isatty(out_fd)) return;
        static const char query[] = "\x1b[6n";
        if (::write(out_fd, query, sizeof query - 1) != static_cast<ssize_t>(sizeof query - 1)) return;
        std::string got;
        auto deadline = SteadyClock::now() + std::chrono::milliseconds(200);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
            if (left <= 0) break;
            pollfd p{in_fd, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char bytes[64];
            ssize_t n = ::read(in_fd, bytes, sizeof bytes);
            if (n <= 0) break;
            got.append(bytes, static_cast<std::size_t>(n));
            std::size_t start = got.find("\x1b[");
            while (start != std::string::npos) {
                std::size_t i = start + 2, semi = std::string::npos;
                while (i < got.size() && ((got[i] >= '0' && got[i] <= '9') || got[i] == ';')) {
                    if (got[i] == ';') semi = i;
                    ++i;
                }
                if (i < got.size() && got[i] == 'R' && semi != std::string::npos && semi > start + 2 && semi + 1 < i) {
                    reported_row = std::atoi(got.c_str() + start + 2);
                    reported_col = std::atoi(got.c_str() + semi + 1);
                    typeahead += got.substr(0, start) + got.substr(i + 1);
                    return;
                }
                start = got.find("\x1b[", start + 1);
            }
        }
        typeahead += got;
        ++late_cursor_reports;
    }
    bool have_termios = false;
    // The screen being shown (every call passes the same one), for the redraw after a resize.
    const TextScreen* screen = nullptr;
    termios saved{};

    bool pending() const { return !buffer.empty() || any_dirty; }

    void note_pending() {
        if (pending()) return;
        first_pending = SteadyClock::now();
        wake.notify_one();
    }

    void emit(std::string_view s) {
        note_pending();
        buffer.append(s);
    }

    void mark(const TextScreen& screen, int row, int col) {
        note_pending();
        auto i = static_cast<std::size_t>((row - 1) * SCREEN_COLS + (col - 1));
        want[i] = screen.at(row, col);
        dirty[i] = true;
        any_dirty = true;
    }

    // The written cells that the terminal does not show yet, in screen order.
    void render_changes() {
        if (!any_dirty) return;
        any_dirty = false;
        for (std::size_t i = 0; i < SCREEN_CELLS; ++i) {
            if (!dirty[i]) continue;
            dirty[i] = false;
            std::uint32_t v = packed(want[i]);
            if (shown[i] == v) continue;
            shown[i] = v;
            int row = static_cast<int>(i) / SCREEN_COLS + 1, col = static_cast<int>(i) % SCREEN_COLS + 1;
            move_to(row, col);
            set_attr(want[i].attr);
            buffer.append(glyphs()[want[i].ch]);
            // Line wrap is off, so the last column keeps the cursor on it; 81 stands for "not
            // where the next cell goes".
            at_col = col + 1;
            drawn = true;
            cursor_dirty = true;
        }
    }

    void move_to(int row, int col) {
        if (row == at_row && col == at_col) return;
        char seq[40];
        int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row, col);
        emit(std::string_view(seq, static_cast<std::size_t>(n)));
        at_row = row;
        at_col = col;
    }

    void set_attr(int attr) {
        if (attr == emitted_attr) return;
        int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
        int fg_code = fg < 8 ? 30 + PC_TO_ANSI[fg] : 90 + PC_TO_ANSI[fg - 8];
        char seq[40];
        int n = std::snprintf(seq, sizeof seq, "\x1b[0;%d;%d%sm", fg_code, 40 + PC_TO_ANSI[bg],
                              (attr & 0x80) ? ";5" : "");
        emit(std::string_view(seq, static_cast<std::size_t>(n)));
        emitted_attr = attr;
    }

    void sync_cursor() {
        if (!cursor_dirty) return;
        cursor_dirty = false;
        move_to(want_row, want_col);
        if (emitted_shape != static_cast<int>(want_shape)) {
            emit(shape_sequence(want_shape, console));
            emitted_shape = static_cast<int>(want_shape);
        }
        if (emitted_visible != static_cast<int>(want_visible)) {
            emit(want_visible ? "\x1b[?25h" : "\x1b[?25l");
            emitted_visible = want_visible;
        }
    }

    // Everything buffered goes out now (the mutex is held).
    void write_out() {
        if (suspended) return;
        // Announced before g_gone is looked at, so that the restore either sees this write
        // and waits for it, or this write sees g_gone and is dropped.
        struct FlusherWrite {
            FlusherWrite() { if (t_is_flusher) g_flusher_writing = true; }
            ~FlusherWrite() { if (t_is_flusher) g_flusher_writing = false; }
        } announced;
        if (g_gone) {
            buffer.clear();
            dirty.fill(false);
            any_dirty = false;
            return;
        }
        render_changes();
        sync_cursor();
        if (buffer.empty()) return;
        // A visible cursor would be seen running over the cells being drawn.
        if (drawn && emitted_visible != 0) {
            buffer.insert(0, "\x1b[?25l");
            if (emitted_visible == 1) buffer.append("\x1b[?25h");
        }
        write_all(out_fd, buffer.data(), buffer.size());
        buffer.clear();
        drawn = false;
    }

    void flush_loop() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (!pending() || suspended) {
                wake.wait(lock);
                continue;
            }
            auto due = first_pending + FLUSH_INTERVAL;
            if (wake.wait_until(lock, due, [&] { return stop || !pending(); })) continue;
            write_out();
        }
    }

    // All 2000 cells again, from a cursor position that is not known any more.
    void redraw_all(const TextScreen& screen) {
        emit("\x1b[?7l");
        at_row = at_col = 0;
        shown.fill(UNKNOWN);
        for (int r = 1; r <= SCREEN_ROWS; ++r)
            for (int c = 1; c <= SCREEN_COLS; ++c) mark(screen, r, c);
    }

    // After a child ran, or at start, the terminal's state is whatever it left.
    void forget_emitted_state() {
        at_row = at_col = 0;
        emitted_attr = emitted_visible = emitted_shape = -1;
        shown.fill(UNKNOWN);
    }

    void arm_restore() {
        std::string reset = reset_sequence(console);
        g_restore.in_fd = in_fd;
        g_restore.out_fd = out_fd;
        g_restore.have_termios = have_termios;
        g_restore.saved = saved;
        g_restore.reset_len = std::min(reset.size(), sizeof g_restore.reset);
        std::memcpy(g_restore.reset, reset.data(), g_restore.reset_len);
        g_restore.active = true;
    }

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
        g_restore.active = false;
        forget_emitted_state();
    }
};

Terminal::Terminal(int in_fd, int out_fd) : impl_(new Impl(in_fd, out_fd)), in_fd_(in_fd), out_fd_(out_fd) {}

Terminal::~Terminal() {
    if (impl_->entered) leave();
    delete impl_;
}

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
    // Without line wrap, a glyph in column 80 of row 25 never scrolls the terminal.
    impl_->emit("\x1b[?7l");
    impl_->forget_emitted_state();
    impl_->entered = true;
    impl_->arm_restore();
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
    impl_->mark(screen, row, col);
}

void Terminal::scrolled(const TextScreen& screen, int top, int bottom) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    // The terminal moves what it shows: the cells written before go out first, where they were
    // written, and the known cells of the region move up with the terminal's.
    impl_->render_changes();
    for (int r = top; r < bottom; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            auto to = static_cast<std::size_t>((r - 1) * SCREEN_COLS + c);
            impl_->shown[to] = impl_->shown[to + SCREEN_COLS];
            impl_->want[to] = screen.at(r, c + 1);
        }
    for (int c = 0; c < SCREEN_COLS; ++c) impl_->shown[static_cast<std::size_t>((bottom - 1) * SCREEN_COLS + c)] = Impl::UNKNOWN;
    char seq[80];
    // Margins, index on the last row of the region, margins back to the whole screen.
    int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dr\x1b[%d;1H\x1b" "D\x1b[r", top, bottom, bottom);
    impl_->emit(std::string_view(seq, static_cast<std::size_t>(n)));
    impl_->at_row = impl_->at_col = 0;  // DECSTBM homes the cursor
    // The new last row is blank in the screen's current colours, which the terminal's own
    // blank may not be.
    for (int c = 1; c <= SCREEN_COLS; ++c) impl_->mark(screen, bottom, c);
}

void Terminal::repaint(const TextScreen& screen) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) impl_->mark(screen, r, c);
}

void Terminal::cursor_changed(const TextScreen& screen) {
    std::lock_guard lock(impl_->mutex);
    impl_->screen = &screen;
    impl_->want_row = screen.cursor_row();
    impl_->want_col = std::min(screen.cursor_col(), SCREEN_COLS);
    impl_->want_visible = screen.cursor_visible();
    impl_->want_shape = screen.cursor_shape();
    impl_->cursor_dirty = true;
}

void Terminal::bell() {
    std::lock_guard lock(impl_->mutex);
    impl_->emit("\a");
}

void Terminal::flush() {
    std::lock_guard lock(impl_->mutex);
    impl_->write_out();
}

void Terminal::redraw_if_resized() {
    std::lock_guard lock(impl_->mutex);
    // While a child has the terminal the resize is its business; the note waits for our turn.
    if (!impl_->entered || impl_->suspended || !impl_->screen) return;
    if (!g_resized.exchange(false)) return;
    impl_->redraw_all(*impl_->screen);
    impl_->cursor_dirty = true;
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
    // What a child may have left on: the alternate screen, a scroll region, origin mode,
    // attributes. Each of these moves the cursor; the program takes it up again from the
    // answer asked for above.
    impl_->emit("\x1b[?1049l\x1b[r\x1b[?6l\x1b[0m");
    impl_->emit("\x1b[?7l");
    impl_->forget_emitted_state();
    impl_->cursor_dirty = true;
    impl_->arm_restore();
}

std::string Terminal::take_typeahead() {
    std::lock_guard lock(impl_->mutex);
    std::string out;
    out.swap(impl_->typeahead);
    return out;
}

int Terminal::take_late_cursor_reports() {
    std::lock_guard lock(impl_->mutex);
    return std::exchange(impl_->late_cursor_reports, 0);
}

bool Terminal::take_reported_cursor(int& row, int& col) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->reported_row <= 0 || impl_->reported_col <= 0) return false;
    row = impl_->reported_row;
    col = impl_->reported_col;
    impl_->reported_row = impl_->reported_col = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------

struct TerminalKeyboard::Impl {
    int in_fd;
    Terminal* terminal;
    KeyDecoder decoder;
    std::deque<Key> keys;
    SteadyClock::time_point last_byte = SteadyClock::now();
    SteadyClock::time_point last_look{};
    bool ended = false;

    static std::chrono::milliseconds since(SteadyClock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t);
    }

    void take(const std::vector<Key>& decoded) { keys.insert(keys.end(), decoded.begin(), decoded.end()); }

    // Reads what has arrived, waiting up to timeout_ms (-1: until something arrives).
    void pump(int timeout_ms) {
        pollfd p{in_fd, POLLIN, 0};
        int ready = ended ? 0 : ::poll(&p, 1, timeout_ms);
        if (ready < 0 && errno == EINTR) return;
        if (ready > 0) {
            char bytes[256];
            ssize_t n = ::read(in_fd, bytes, sizeof bytes);
            if (n > 0) {
                auto elapsed = since(last_byte);
                last_byte = SteadyClock::now();
                take(decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)), elapsed));
                return;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended = true;
        } else if (ready < 0) {
            ended = true;
        }
        take(decoder.tick(since(last_byte)));
    }

    int esc_wait_ms() const {
        if (!decoder.esc_pending()) return -1;
        auto left = KeyDecoder::ESC_TIMEOUT - since(last_byte);
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0) + 1);
    }
};

TerminalKeyboard::TerminalKeyboard(int in_fd, Terminal* terminal) : impl_(new Impl{in_fd, terminal, {}, {}}) {
    impl_->decoder.mark_refused();
}

bool TerminalKeyboard::stop_typed() {
    impl_->pump(0);
    for (const Key& k : impl_->keys)
        if (k == Key::character(3)) return true;
    return false;
}

TerminalKeyboard::~TerminalKeyboard() { delete impl_; }

std::optional<Key> TerminalKeyboard::read_key(bool wait) {
    auto pop = [this]() -> std::optional<Key> {
        if (impl_->keys.empty()) return std::nullopt;
        Key k = impl_->keys.front();
        impl_->keys.pop_front();
        return k;
    };
    if (impl_->terminal) {
        impl_->terminal->redraw_if_resized();
        for (int n = impl_->terminal->take_late_cursor_reports(); n > 0; --n) impl_->decoder.expect_cursor_report();
        if (std::string typed = impl_->terminal->take_typeahead(); !typed.empty())
            impl_->take(impl_->decoder.feed(typed, Impl::since(impl_->last_byte)));
    }
    if (auto k = pop()) return k;
    if (!wait) {
        // A report looks once per record: the terminal is asked at most every few
        // milliseconds, far quicker than anyone types, so a key is still seen at once.
        auto now = SteadyClock::now();
        if (now - impl_->last_look < POLL_INTERVAL && !impl_->decoder.esc_pending()) return std::nullopt;
        impl_->last_look = now;
        impl_->pump(0);
        return pop();
    }
    for (;;) {
        // A resize interrupts the wait: the screen is drawn again before waiting on.
        if (impl_->terminal) {
            impl_->terminal->redraw_if_resized();
            impl_->terminal->flush();
        }
        impl_->pump(impl_->esc_wait_ms());
        if (auto k = pop()) return k;
        if (impl_->ended && !impl_->decoder.esc_pending())
            raise_error(errors::DEVICE_IO_ERROR, "el teclado ya no da entrada (terminal cerrada)");
    }
}

}  // namespace zevra
