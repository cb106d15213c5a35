#pragma once
// The Linux terminal standing in for the PC's display: sends what the ScreenEncoder makes of a
// TextScreen, one frame a flush (before key waits, child starts and transfers, and at most every
// 20 ms while work runs, also when the program writes nothing more meanwhile); at start and
// after a child nothing is taken as known, so every cell written goes out over what the program
// before left. Its input, in raw mode, is read by the TerminalKeyboard. The terminal is put
// back on every way out (terminal_restore.h).
#include <string>

#include "platform/text_screen.h"

namespace zevra {

class TerminalInput;

// What the program starter needs of the terminal around a child start or a transfer.
class TerminalControl {
public:
    virtual ~TerminalControl() = default;
    // Flushes, resets attributes, shows the cursor and restores the cooked mode.
    virtual void suspend() = 0;
    // Raw mode again after a child ended.
    virtual void resume() = 0;
};

class Terminal : public ScreenOutput, public TerminalControl {
public:
    Terminal(int in_fd, int out_fd);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // False, with a message for the user, when the terminal is smaller than 80 x 25.
    static bool size_ok(int out_fd, std::string& message);

    // Raw mode, and the restore installed for signals, std::terminate and exit.
    void enter();
    // Puts the terminal back: attributes reset, cursor shown, termios restored.
    void leave();

    int in_fd() const { return in_fd_; }
    // What the terminal sends: keys, and the answers to where its cursor is.
    TerminalInput& input();

    // ScreenOutput
    void cell_written(const TextScreen& screen, int row, int col) override;
    void scrolled(const TextScreen& screen, int top, int bottom) override;
    void repaint(const TextScreen& screen) override;
    void cursor_changed(const TextScreen& screen) override;
    void bell() override;
    void flush() override;

    // Draws all 2000 cells again when the terminal changed its size since the last call (it
    // may have cut or moved what it showed). The keyboard calls it before and while it waits.
    void redraw_if_resized();
    // Where the terminal said its cursor was, at the start or after a child.
    bool take_reported_cursor(int& row, int& col) override;

    // TerminalControl
    void suspend() override;
    void resume() override;

private:
    struct Impl;
    Impl* impl_;
    int in_fd_;
    int out_fd_;
};

}  // namespace zevra
