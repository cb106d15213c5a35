/*
 * Runs a program as the child of a pseudo-terminal, types to it and keeps the screen it would
 * show. Output comes in through pump alone, which stores the raw bytes, feeds them to the libvterm
 * screen and answers cursor queries. No thread reads in the background: the screen moves on just
 * while a caller is inside a typing or waiting call, and these repeat pump and reap until their
 * condition or a deadline is met. The exit status is collected once, in status_, which also tells
 * the destructor whether a process is left to end. The temporary tree the programs run in is made
 * and removed here too.
 */
#include "pty_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <vterm.h>

#include "platform/cp437.h"

extern char** environ;

namespace zevra::e2e {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The renderer sends the PC's colours in ANSI order (PC 1 blue is ANSI 4); the same table
// maps them back, since the swap is its own inverse.
constexpr int ANSI_TO_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Gives -1 for the default colour, for RGB colours and for palette entries from 16 up, so a test
// sees a number just for the 16 PC colours.
int pc_colour(const VTermColor& c, bool is_default) {
    if (is_default || !VTERM_COLOR_IS_INDEXED(&c)) return -1;
    int idx = c.indexed.idx;
    if (idx < 8) return ANSI_TO_PC[idx];
    // The bright half is swapped like the dark one: ANSI 11 is 8 + ANSI_TO_PC[3] = 8 + 6 = 14, the
    // PC's yellow.
    if (idx < 16) return 8 + ANSI_TO_PC[idx - 8];
    return -1;
}

// A moment already past gives 0, since poll takes a negative timeout as "wait for ever". The cast
// drops fractions of a millisecond, so callers look at the clock itself to know whether a deadline
// has come.
std::chrono::milliseconds until(SteadyClock::time_point t) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - SteadyClock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

// --- VirtualScreen ----------------------------------------------------------------------------

VirtualScreen::VirtualScreen(int rows, int cols) : vt_(vterm_new(rows, cols)), rows_(rows), cols_(cols) {
    vterm_set_utf8(vt_, 1);
    VTermScreen* screen = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer to this table, not a copy of it. The lambda
    // captures nothing so that it converts to a plain C function pointer; the object reaches it
    // through the user argument.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_ALTSCREEN) static_cast<VirtualScreen*>(user)->alternate_ = value->boolean;
            return 1;
        };
        return c;
    }();
    // libvterm holds on to this address from here on, one reason why the class cannot be copied.
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // Without this libvterm keeps a single buffer and ignores a program's request for the
    // alternate screen.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
}

VirtualScreen::~VirtualScreen() { vterm_free(vt_); }

void VirtualScreen::feed(std::string_view bytes) {
    // libvterm 0.1.4 garbles a UTF-8 character whose bytes arrive in two writes after other
    // text, and a read of the pty may end anywhere: an unfinished character waits for the rest.
    pending_.append(bytes);
    // Looks back from the end for the lead byte of the last character. Three bytes are enough, the
    // most an unfinished four-byte character can have. With E2 82 at the end, 82 is skipped, E2
    // announces 3 bytes but only 2 are there, so both stay in pending_ until the next call; a last
    // character that is whole holds nothing back.
    std::size_t complete = pending_.size();
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
        auto b = static_cast<unsigned char>(pending_[pending_.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) complete = pending_.size() - back;
        break;
    }
    vterm_input_write(vt_, pending_.data(), complete);
    pending_.erase(0, complete);
}

// Takes 1-based positions and turns them into libvterm's 0-based ones. Outside the screen the
// result is a default cell, whose text is empty and not a blank.
ScreenCell VirtualScreen::cell(int row, int col) const {
    ScreenCell out;
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
    VTermScreenCell c{};
    VTermPos pos{row - 1, col - 1};
    vterm_screen_get_cell(vterm_obtain_screen(vt_), pos, &c);
    if (c.chars[0] == 0) {
        out.text = " ";
    } else if (c.chars[0] != static_cast<std::uint32_t>(-1)) {  // -1: right half of a wide glyph
        // A cell may hold a base character followed by combining ones; the list ends at a zero or
        // at the array's full length. The right half of a wide glyph adds no text, so row_text has
        // the glyph once.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) zevra::append_utf8(out.text, static_cast<char32_t>(c.chars[i]));
    }
    out.fg = pc_colour(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
    out.bg = pc_colour(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    out.blink = c.attrs.blink;
    return out;
}

std::string VirtualScreen::row_text(int row, int first_col, int last_col) const {
    // Columns beyond the screen are cut off, so the default last column of 80 also works on a
    // narrower screen.
    std::string out;
    for (int c = std::max(first_col, 1); c <= std::min(last_col, cols_); ++c) out += cell(row, c).text;
    return out;
}

CursorPosition VirtualScreen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return CursorPosition{pos.row + 1, pos.col + 1};
}

// Searches row by row: a text that wraps from one row to the next is not found.
bool VirtualScreen::contains(std::string_view utf8) const {
    for (int r = 1; r <= rows_; ++r)
        if (row_text(r).find(utf8) != std::string::npos) return true;
    return false;
}

std::string VirtualScreen::dump() const {
    std::ostringstream out;
    for (int r = 1; r <= rows_; ++r) out << (r < 10 ? " " : "") << r << "|" << row_text(r) << "|\n";
    return out.str();
}

// --- PtySession -------------------------------------------------------------------------------

PtySession::PtySession(int master, pid_t pid) : master_(master), pid_(pid), last_output_(SteadyClock::now()) {}

std::unique_ptr<PtySession> PtySession::start(const std::filesystem::path& exe,
                                              const std::vector<std::string>& args,
                                              const std::map<std::string, std::string>& env,
                                              const std::filesystem::path& cwd) {
    if (::access(exe.c_str(), X_OK) != 0)
        throw std::runtime_error("no se puede ejecutar " + exe.string() + ": " + std::strerror(errno));

    // emplace leaves an existing key alone, so what the caller put in env wins over the defaults
    // added below.
    std::map<std::string, std::string> full = env;
    full.emplace("TERM", "xterm");
    for (const char* inherited : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(inherited)) full.emplace(inherited, v);

    // Everything the child needs is built before the fork.
    std::vector<std::string> arg_strings{exe.string()};
    arg_strings.insert(arg_strings.end(), args.begin(), args.end());
    std::vector<std::string> env_strings;
    for (const auto& [k, v] : full) env_strings.push_back(k + "=" + v);
    // These arrays point into the strings above, so both string vectors must be complete first: a
    // later push_back could move the strings and leave the pointers dangling. execve needs the
    // null at the end of each array.
    std::vector<char*> argv, envp;
    for (auto& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string dir = cwd.string();

    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    // The child gets the terminal side as its controlling terminal and as standard input, output
    // and error. With null for the modes, it starts with the system's defaults, which
    // modes_as_at_start relies on.
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    // The child leaves through _exit, so that it neither flushes the test's copied buffers nor
    // runs its exit handlers. A failure here shows up as the program's exit status: 126 for the
    // directory, 127 for execve.
    if (pid == 0) {
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<PtySession>(new PtySession(master, pid));
}

PtySession::~PtySession() {
    // Once status_ is set the process has been reaped and its number may belong to another one, so
    // no signal is sent.
    if (!status_) {
        ::kill(pid_, SIGTERM);
        auto deadline = SteadyClock::now() + 2s;
        // Reading goes on during the two seconds of grace: a program blocked on a full terminal
        // buffer could not finish its own shutdown.
        while (!status_ && SteadyClock::now() < deadline) {
            pump(20ms);
            reap(false);
        }
        if (!status_) {
            ::kill(pid_, SIGKILL);
            reap(true);
        }
    }
    ::close(master_);
}

bool PtySession::pump(std::chrono::milliseconds timeout) {
    send_due_answers();
    // The wait is cut short at the time of the next delayed answer, which the following pump then
    // sends. With an answer due in 30 ms, a timeout of 50 ms becomes at most 30.
    if (!delayed_answers_.empty()) {
        auto next = delayed_answers_.front().first;
        timeout = std::max(std::chrono::milliseconds(0),
                           std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(next - SteadyClock::now())));
    }
    if (!pty_open_) {
        // The program is on its way out: its end is looked for often, so that a timed run ends
        // when it does.
        if (timeout.count() > 0) std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(1)));
        return false;
    }
    // A hang-up wakes poll as well, even though just POLLIN is asked for; the read below then
    // finds the terminal closed.
    pollfd p{master_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return false;
    bool got = false;
    char buf[8192];
    // Empties the terminal before returning. This needs the O_NONBLOCK set in start, without which
    // the last read would block instead of giving EAGAIN.
    for (;;) {
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            output_.append(buf, static_cast<std::size_t>(n));
            screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
            last_output_ = SteadyClock::now();
            got = true;
            // Must follow the feed: the answer is the emulator's cursor after these bytes.
            answer_cursor_queries(std::string_view(buf, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        pty_open_ = false;  // EIO: every holder of the terminal side has gone
        break;
    }
    return got;
}

// A terminal answers "where is the cursor" (DSR, ESC [ 6 n) with ESC [ row ; col R; the
// programs ask it after a child wrote to the screen.
void PtySession::answer_cursor_queries(std::string_view bytes) {
    static constexpr std::string_view QUERY = "\x1b[6n";
    std::string seen = query_carry_ + std::string(bytes);
    for (std::size_t at = seen.find(QUERY); at != std::string::npos; at = seen.find(QUERY, at + QUERY.size())) {
        CursorPosition c = screen_.cursor();
        std::string reply = "\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.col) + "R";
        if (answer_delay_.count() > 0) {
            delayed_answers_.emplace_back(SteadyClock::now() + answer_delay_, reply);
            continue;
        }
        if (::write(master_, reply.data(), reply.size()) < 0) break;
    }
    // A query split between two reads is found by keeping the last 3 bytes. The query has 4, so
    // the carry never holds a whole one and none is answered twice.
    query_carry_ = seen.size() > 3 ? seen.substr(seen.size() - 3) : seen;
}

void PtySession::send_due_answers() {
    while (!delayed_answers_.empty() && delayed_answers_.front().first <= SteadyClock::now()) {
        const std::string& reply = delayed_answers_.front().second;
        // A program that ended meanwhile no longer reads it.
        if (pty_open_) [[maybe_unused]] ssize_t n = ::write(master_, reply.data(), reply.size());
        delayed_answers_.erase(delayed_answers_.begin());
    }
}

// Does nothing once the status is known, as a process can be waited for just once. A program ended
// by SIGTERM (15) gives 128 + 15 = 143.
void PtySession::reap(bool block) {
    if (status_) return;
    int st = 0;
    pid_t r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r != pid_) return;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

void PtySession::send(std::string_view bytes) {
    // Noted now because the loop consumes the bytes. A sequence such as keys::UP ends in a letter,
    // so it brings no pause.
    bool lone_esc_last = !bytes.empty() && bytes.back() == '\x1b';
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pump(10ms);  // the program may be waiting for us to read its output first
        } else {
            throw std::runtime_error(std::string("escribir en la pty: ") + std::strerror(errno));
        }
    }
    if (lone_esc_last) {
        // The pause is spent in pump, so the program's output and cursor queries are still served
        // during it.
        auto until_time = SteadyClock::now() + 80ms;
        while (SteadyClock::now() < until_time) pump(until(until_time));
    }
}

std::size_t PtySession::type_ahead(std::string_view bytes) {
    std::size_t typed = 0;
    if (pty_open_) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) typed = static_cast<std::size_t>(n);
    }
    // When nothing could be typed it waits up to 1 ms, which keeps a caller that repeats the call
    // from spinning.
    pump(std::chrono::milliseconds(typed ? 0 : 1));
    reap(false);
    return typed;
}

bool PtySession::wait_settled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    auto start = SteadyClock::now();
    auto deadline = start + timeout;
    for (;;) {
        // Silence before the call does not count. With quiet at 200 ms and the last output half a
        // second ago, it still waits 200 ms, giving the program time to react to a key just sent.
        auto quiet_since = std::max(last_output_, start);
        auto quiet_until = quiet_since + quiet;
        if (!pty_open_ || SteadyClock::now() >= quiet_until) return true;
        if (SteadyClock::now() >= deadline) return false;
        pump(std::min(until(quiet_until), until(deadline)));
        reap(false);
        // The end of the process is not the end of its output: bytes may still be in the terminal,
        // so the loop goes on while pump finds some.
        if (status_ && !pump(0ms)) return true;
    }
}

bool PtySession::wait_for_text(std::string_view utf8, std::chrono::milliseconds timeout) {
    auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        if (screen_.contains(utf8)) return true;
        if (SteadyClock::now() >= deadline) return false;
        // pump returns as soon as output comes; the 50 ms only bound how late the program's end is
        // noticed.
        if (!pump(std::min(until(deadline), std::chrono::milliseconds(50)))) {
            reap(false);
            if (status_ && !pump(0ms)) return screen_.contains(utf8);
        }
    }
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
    auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        reap(false);
        if (status_) {
            // The status was taken first, so what the program itself wrote is already in the
            // terminal and can be read to the end.
            while (pump(0ms)) {
            }
            return status_;
        }
        if (SteadyClock::now() >= deadline) return std::nullopt;
        pump(std::min(until(deadline), std::chrono::milliseconds(20)));
    }
}

bool PtySession::running() {
    reap(false);
    return !status_;
}

void PtySession::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

// Compares with a second pty opened just for this, so no copy of the starting modes has to be
// kept. Fields are compared one by one, which leaves padding out of it.
bool PtySession::modes_as_at_start() const {
    int fresh_master = -1, fresh_slave = -1;
    if (::openpty(&fresh_master, &fresh_slave, nullptr, nullptr, nullptr) != 0) return false;
    termios fresh{}, now{};
    bool got = ::tcgetattr(fresh_slave, &fresh) == 0 && ::tcgetattr(master_, &now) == 0;
    ::close(fresh_master);
    ::close(fresh_slave);
    return got && fresh.c_iflag == now.c_iflag && fresh.c_oflag == now.c_oflag && fresh.c_cflag == now.c_cflag &&
           fresh.c_lflag == now.c_lflag && std::memcmp(fresh.c_cc, now.c_cc, sizeof now.c_cc) == 0 &&
           cfgetispeed(&fresh) == cfgetispeed(&now) && cfgetospeed(&fresh) == cfgetospeed(&now);
}

// Asks through the master side, which still answers after the program has ended.
bool PtySession::cooked_mode() const {
    termios t{};
    if (::tcgetattr(master_, &t) != 0) return false;
    return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL);
}

// --- TempRoot ---------------------------------------------------------------------------------

TempRoot::TempRoot() {
    // mkdtemp writes the chosen name over the X's, so the string must be modifiable and root_ is
    // taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zevra-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    root_ = pattern;
    std::filesystem::create_directories(root_ / "TOLZVR");
    std::filesystem::create_directories(root_ / "POS");
}

TempRoot::~TempRoot() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempRoot::install_programs(std::initializer_list<std::string> names) const {
    for (const auto& name : names) {
        auto built = built_program_dir() / name;
        // Checked first because a symbolic link to a missing target would be created without
        // complaint and fail only when started.
        if (!std::filesystem::exists(built)) throw std::runtime_error("programa no construido: " + built.string());
        std::filesystem::create_symlink(built, program(name));
    }
}

void TempRoot::write_file(const std::string& name, const std::string& bytes) const {
    auto path = program_dir() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is not there reads as an empty string, just like an empty file.
std::string TempRoot::read_file(const std::string& name) const {
    std::ifstream in(program_dir() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> TempRoot::environment(const std::string& clock) const {
    return {{"ZEVRA_ROOT", root_.string()}, {"ZEVRA_CLOCK", clock}};
}

std::filesystem::path built_program_dir() { return ZEVRA_E2E_PROGRAM_DIR; }

}  // namespace zevra::e2e
