#pragma once
// Putting the terminal back on every way out: normal end, exit(), std::terminate, SIGTERM,
// SIGHUP, SIGINT, SIGQUIT and the crash signals. What the last way out needs is kept where a
// signal handler reaches it without locks or allocations. Also the raw mode, the resize note
// and the thread that may write to the terminal beside the program's.
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <termios.h>

namespace zevra {

// No echo, no canonical mode, no signals, no flow control, CR not translated.
termios raw_mode(termios cooked);

// Attributes off, cursor shown in the terminal's own shape, line wrap back on.
std::string reset_sequence(bool linux_console);

// What a child may have left on: the alternate screen, a scroll region, origin mode,
// attributes. Each of these moves the cursor.
inline constexpr std::string_view CHILD_LEFTOVERS_RESET = "\x1b[?1049l\x1b[r\x1b[?6l\x1b[0m";

// From now on the last way out writes `reset` to out_fd and, with `saved`, sets in_fd's
// termios back to it.
void arm_restore(int in_fd, int out_fd, const termios* saved, std::string_view reset);
// The program put the terminal back itself (leave, a child start).
void disarm_restore();
// The handlers for signals, std::terminate and exit, once a process.
void install_restore_handlers();

// True once the process is on its way out: nothing may be drawn after the reset.
bool restore_done();
// True, once, when the terminal changed its size since the last call.
bool take_resize_note();

// Starts the thread that sends the screen while the program works. It takes none of the
// program's signals: the restore runs on the program's thread, and a resize interrupts the
// program's wait for a key.
std::thread start_flusher_thread(std::function<void()> loop);
// Held by the flusher thread around its write to the terminal, so that the last way out
// waits for that write before it sends the reset; a no-op on any other thread.
class FlusherWrite {
public:
    FlusherWrite();
    ~FlusherWrite();
    FlusherWrite(const FlusherWrite&) = delete;
    FlusherWrite& operator=(const FlusherWrite&) = delete;
};

}  // namespace zevra
