#pragma once
// A program's console on the headless screen, with what the message-line and field tests need
// to see: every cell write and bell, and the screen as it stood each time a key was read.
#include <functional>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "support/fakes.h"

namespace zevra::testing {

struct CellWrite {
    int row, col;
    Cell cell;
};

class RecordingOutput : public ScreenOutput {
public:
    void cell_written(const TextScreen& screen, int row, int col) override {
        writes.push_back({row, col, screen.at(row, col)});
    }
    void scrolled(const TextScreen&, int, int) override { ++scrolls; }
    void repaint(const TextScreen&) override {}
    void cursor_changed(const TextScreen&) override {}
    void bell() override { ++bells; }
    void flush() override {}

    std::vector<CellWrite> writes;
    int bells = 0;
    int scrolls = 0;
};

struct ScreenSnapshot {
    ScreenCells cells;
    int row, col;
    bool cursor_visible;
    CursorShape shape;
    int foreground, background;
    std::string text(int r, int first = 1, int last = 80) const {
        std::string out;
        for (int c = first; c <= last; ++c) out.push_back(static_cast<char>(cells[(r - 1) * 80 + c - 1].ch));
        return out;
    }
    Cell at(int r, int c) const { return cells[(r - 1) * 80 + c - 1]; }
};

// Takes a snapshot of the screen whenever it hands out a key.
class SnapshotKeyboard : public ScriptedKeyboard {
public:
    explicit SnapshotKeyboard(const TextScreen& screen) : screen_(screen) {}
    std::vector<ScreenSnapshot> at_key;

protected:
    std::optional<Key> read_key(bool wait) override {
        auto k = ScriptedKeyboard::read_key(wait);
        if (k)
            at_key.push_back({screen_.cells(), screen_.cursor_row(), screen_.cursor_col(),
                              screen_.cursor_visible(), screen_.cursor_shape(), screen_.foreground(),
                              screen_.background()});
        return k;
    }

private:
    const TextScreen& screen_;
};

struct Console {
    Console() { p.screen.attach(&out); }

    FakePlatform p;
    RecordingOutput out;
    SnapshotKeyboard keys{p.screen};
    ProgramContext ctx{Platform{p.screen, keys, p.printer, p.clock, p.starter, p.files, p.paths, p.settings}};
    ConsoleState s{ctx};

    TextScreen& screen() { return p.screen; }
    // Runs a program body on this console; returns its exit status.
    int run(const std::function<void()>& body) {
        try {
            body();
            return 0;
        } catch (const ProgramExit& e) {
            return e.status;
        }
    }
    // Every cell of the screen set to the character in the colours, so that untouched cells
    // are told from written ones.
    void fill(char ch, int foreground, int background) {
        p.screen.set_colors(foreground, background);
        for (int r = 1; r <= 25; ++r) {
            p.screen.locate(r, 1);
            p.screen.write(std::string(80, ch));
        }
        p.screen.locate(1, 1);
        out.writes.clear();
    }
};

// Attribute byte of a palette pair as the display stores it.
inline std::uint8_t attr(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | (foreground >= 16 ? 0x80 : 0));
}

}  // namespace zevra::testing
