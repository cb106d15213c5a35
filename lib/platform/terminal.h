#pragma once
// The Linux terminal standing in for the PC's display and keyboard: renders a TextScreen as
// UTF-8 with SGR colours and reads keys in raw mode through the key decoder. What goes out is
// the cells written since the last flush that differ from what the terminal is known to
// show, one frame a flush (before key waits, child starts and transfers, and at most every
// 20 ms while work runs); at start and after a child nothing is taken as known, so every cell
// written goes out over what the program before left. The terminal is put back on every way
// out.
#include <chrono>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace zevra {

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
    // Keys typed while the cursor position was being asked for (at the start, after a child),
    // for the keyboard.
    std::string take_typeahead();
    // How many of those questions went unanswered in time since the last call: their answers
    // may still come, mixed with the keys.
    int take_late_cursor_reports();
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

class TerminalKeyboard : public Keyboard {
public:
    // The terminal is flushed before every wait for a key.
    TerminalKeyboard(int in_fd, Terminal* terminal);
    ~TerminalKeyboard() override;

protected:
    std::optional<Key> read_key(bool wait) override;
    bool stop_typed() override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace zevra
