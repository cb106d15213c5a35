// The renderer against a real terminal emulator: whatever a program does to the text screen,
// the terminal ends up showing exactly its 2000 cells, colours and cursor.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "pty_session.h"

namespace zevra::e2e {
namespace {

// Ties a TextScreen to a terminal emulator through a temporary file: the renderer writes its bytes
// to the file, and shown() feeds them on to the emulator. Member order matters, because terminal_
// takes the descriptor of file_ and screen_ takes the address of terminal_, so each must be built
// before the next.
class RenderedScreen {
public:
    RenderedScreen() : file_(std::tmpfile()), terminal_(-1, fileno(file_)), screen_(&terminal_) {}
    ~RenderedScreen() {
        // Members outlive this body, so the screen lets go of the terminal before the file under
        // it is closed.
        screen_.attach(nullptr);
        std::fclose(file_);
    }
    TextScreen& screen() { return screen_; }
    // Sends what the renderer wrote since the last call through the emulator.
    const VirtualScreen& shown() {
        screen_.flush();
        char buf[8192];
        for (;;) {
            // pread takes its own offset and leaves the file position alone, so reading does not
            // disturb where the renderer writes next. read_ carries over between calls, so no byte
            // reaches the emulator twice.
            ssize_t n = ::pread(fileno(file_), buf, sizeof buf, read_);
            if (n <= 0) break;
            vterm_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
            read_ += n;
        }
        return vterm_;
    }

private:
    std::FILE* file_;
    Terminal terminal_;
    TextScreen screen_;
    VirtualScreen vterm_;
    off_t read_ = 0;
};

void expect_same(const TextScreen& screen, const VirtualScreen& shown, int round) {
    int mismatches = 0;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            Cell want = screen.at(r, c);
            ScreenCell got = shown.cell(r, c);
            bool same = got.text == cp437_to_utf8(want.ch) && got.fg == want.foreground() &&
                        got.bg == want.background() && got.blink == want.blink();
            // Only the first five wrong cells of a round are reported, since one lost scroll could
            // otherwise give up to 2000 failures.
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "round " << round << " cell " << r << "," << c << ": wanted code "
                              << int(want.ch) << " attr " << int(want.attr) << ", shown \"" << got.text
                              << "\" " << got.fg << "/" << got.bg << (got.blink ? " blink" : "");
        }
    }
    // The screen's column can stand past the last one after a full row, while the emulator's stays
    // on it: 81 is compared as 80.
    EXPECT_EQ(shown.cursor(), (CursorPosition{screen.cursor_row(), std::min(screen.cursor_col(), 80)}))
        << "round " << round;
}

TEST(RendererInATerminal, ShowsExactlyTheCellsAfterAnySequenceOfOperations) {
    RenderedScreen rendered;
    TextScreen& s = rendered.screen();
    s.clear();
    // A fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 random(1224);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 60; ++round) {
        for (int op = 0; op < 120; ++op) {
            switch (pick(0, 9)) {
                case 0: case 1: case 2:
                    s.locate(pick(1, 25), pick(1, 80));
                    break;
                case 3: case 4: case 5: {
                    std::string text;
                    // Up to 90 characters overrun an 80-column row, and the codes include the
                    // control range below 32.
                    for (int n = pick(1, 90); n > 0; --n) text.push_back(static_cast<char>(pick(0, 255)));
                    s.write(text);
                    break;
                }
                case 6:
                    s.set_colors(pick(0, 31), pick(0, 15));
                    break;
                case 7:
                    // in new colours: the blank row a scroll brings must take them
                    if (pick(0, 1)) s.set_colors(pick(0, 31), pick(0, 15));
                    for (int n = pick(1, 30); n > 0; --n) s.line_end();
                    break;
                case 8: {
                    // The bottom is drawn from top upwards, so the region is never inverted but
                    // can be a single row.
                    int top = pick(1, 25);
                    s.set_scroll_region(top, pick(top, 25));
                    break;
                }
                case 9:
                    if (pick(0, 9) == 0) {
                        ScreenCells saved;
                        for (auto& cell : saved)
                            cell = Cell{static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255))};
                        s.restore(saved);
                    } else {
                        s.show_cursor(pick(0, 1) == 1);
                    }
                    break;
            }
        }
        // State carries over from round to round, so the first mismatch ends the test: later
        // rounds would only repeat it.
        expect_same(s, rendered.shown(), round);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace zevra::e2e
