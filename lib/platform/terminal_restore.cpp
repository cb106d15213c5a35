#include "platform/terminal_restore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

#include "platform/fd_io.h"

namespace zevra {

namespace {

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
std::atomic<bool> g_gone{false};
// What the terminal shows of the 80 x 25 cells may be cut or moved, so the whole screen is
// drawn again at the next look at the keyboard.
std::atomic<bool> g_resized{false};
// The last way out waits for a flusher write under way before it sends the reset, or the rest
// of the screen would land after it (cursor hidden, colours on).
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

}  // namespace

termios raw_mode(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

std::string reset_sequence(bool console) {
    return std::string("\x1b[0m\x1b[?25h") + (console ? "\x1b[?0c" : "\x1b[0 q") + "\x1b[?7h";
}

void arm_restore(int in_fd, int out_fd, const termios* saved, std::string_view reset) {
    g_restore.in_fd = in_fd;
    g_restore.out_fd = out_fd;
    g_restore.have_termios = saved != nullptr;
    if (saved) g_restore.saved = *saved;
    g_restore.reset_len = std::min(reset.size(), sizeof g_restore.reset);
    std::memcpy(g_restore.reset, reset.data(), g_restore.reset_len);
    g_restore.active = true;
}

void disarm_restore() { g_restore.active = false; }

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

bool restore_done() { return g_gone; }

bool take_resize_note() { return g_resized.exchange(false); }

std::thread start_flusher_thread(std::function<void()> loop) {
    sigset_t blocked, old;
    sigemptyset(&blocked);
    for (int sig : RESTORE_SIGNALS) sigaddset(&blocked, sig);
    sigaddset(&blocked, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &blocked, &old);
    std::thread flusher([loop = std::move(loop)] {
        t_is_flusher = true;
        loop();
    });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return flusher;
}

// Announced before g_gone is looked at, so that the restore either sees this write and waits
// for it, or this write sees g_gone and is dropped.
FlusherWrite::FlusherWrite() {
    if (t_is_flusher) g_flusher_writing = true;
}

FlusherWrite::~FlusherWrite() {
    if (t_is_flusher) g_flusher_writing = false;
}

}  // namespace zevra
