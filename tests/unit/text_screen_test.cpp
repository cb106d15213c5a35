/*
 * Drives a TextScreen through its public calls and checks the cursor, the cells and the calls it
 * makes on its ScreenOutput. Rows run from 1 to 25 and columns from 1 to 80. The scrolling cases
 * label the rows first, act at one cursor position and compare the labels to see which rows moved.
 * Several cases rest on one rule: text that fills column 80 leaves the cursor on its row until
 * another character or a line end comes. Every test builds its own screen, so no state passes
 * between them.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"

namespace zevra {
namespace {

// Counts what the screen passes on, to see that restore repaints and that text never rings.
struct RecordingOutput : ScreenOutput {
    void cell_written(const TextScreen&, int, int) override { ++cells; }
    // Keeps the bounds in call order, so a test can check both which rows scrolled and how many
    // times.
    void scrolled(const TextScreen&, int top, int bottom) override { scrolls.emplace_back(top, bottom); }
    void repaint(const TextScreen&) override { ++repaints; }
    void cursor_changed(const TextScreen&) override {}
    void bell() override { ++bells; }
    void flush() override {}
    int cells = 0, repaints = 0, bells = 0;
    std::vector<std::pair<int, int>> scrolls;
};

// Writes "Rnn" at the start of every row so that a scroll shows where each row went.
void label_rows(TextScreen& s) {
    // The last label leaves the cursor behind it on row 25, so the tests locate again before they
    // act.
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        s.locate(r, 1);
        s.write("R" + std::to_string(r / 10) + std::to_string(r % 10));
    }
}

// The same three characters that label_rows writes: row 7 gives "R07". The fixed width lets a test
// compare columns 1 to 3 of any row.
std::string label(int r) { return "R" + std::to_string(r / 10) + std::to_string(r % 10); }

TEST(TextScreen, WriteAdvancesAndLineEndGoesToColumnOne) {
    TextScreen s;
    s.locate(4, 10);
    s.write("abc");
    EXPECT_EQ(s.cursor_row(), 4);
    EXPECT_EQ(s.cursor_col(), 13);
    EXPECT_EQ(s.text(4, 10, 12), "abc");
    s.line_end();
    EXPECT_EQ(s.cursor_row(), 5);
    EXPECT_EQ(s.cursor_col(), 1);
}

TEST(TextScreen, TextReachingColumn80ThenLineEndMovesOneRow) {
    TextScreen s;
    s.locate(5, 1);
    // Exactly 80 characters fill the row. If the cursor wrapped at once, the line end would take
    // it to row 7 and leave a blank row between.
    s.write(std::string(80, 'x'));
    EXPECT_EQ(s.cursor_row(), 5);
    s.line_end();
    EXPECT_EQ(s.cursor_row(), 6);
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.text(6), std::string(80, ' '));
}

TEST(TextScreen, TextPastColumn80ContinuesOnTheNextRow) {
    TextScreen s;
    s.locate(5, 79);
    // "ab" takes columns 79 and 80, "c" forces the move to row 6 and "d" lands in column 2, which
    // leaves the cursor in column 3.
    s.write("abcd");
    EXPECT_EQ(s.text(5, 79, 80), "ab");
    EXPECT_EQ(s.text(6, 1, 2), "cd");
    EXPECT_EQ(s.cursor_row(), 6);
    EXPECT_EQ(s.cursor_col(), 3);
}

TEST(TextScreen, LineEndOnTheLastRowOfTheDefaultRegionScrollsRows1To24) {
    RecordingOutput out;
    TextScreen s(&out);
    label_rows(s);
    // Background 1 is the high half of the attribute and foreground 14 the low half: 0x1E. Set
    // after the labels, so the new row has to take the colours in force at the scroll.
    s.set_colors(14, 1);
    s.locate(24, 1);
    s.line_end();
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r + 1)) << r;
    EXPECT_EQ(s.text(24), std::string(80, ' '));
    EXPECT_EQ(s.at(24, 1).attr, 0x1E);  // the new row is blank in the current colours
    EXPECT_EQ(s.at(24, 80).attr, 0x1E);
    EXPECT_EQ(s.text(25, 1, 3), label(25));
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(out.scrolls, (std::vector<std::pair<int, int>>{{1, 24}}));
}

TEST(TextScreen, FullLastRowOfTheRegionScrollsOnceOnLineEnd) {
    TextScreen s;
    label_rows(s);
    s.locate(24, 1);
    // Filling the row must not scroll by itself. A scroll here and another at the line end would
    // leave the z row on 22 instead of 23.
    s.write(std::string(80, 'z'));
    s.line_end();
    EXPECT_EQ(s.text(23), std::string(80, 'z'));
    EXPECT_EQ(s.text(22, 1, 3), label(24 - 1));
    EXPECT_EQ(s.text(24), std::string(80, ' '));
    EXPECT_EQ(s.cursor_row(), 24);
}

TEST(TextScreen, CustomRegionScrollsOnlyItsRows) {
    TextScreen s;
    label_rows(s);
    s.set_scroll_region(6, 21);
    // Column 5, so that the return to column 1 is checked on a line end that scrolls.
    s.locate(21, 5);
    s.line_end();
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r)) << r;
    for (int r = 6; r <= 20; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r + 1)) << r;
    EXPECT_EQ(s.text(21), std::string(80, ' '));
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r)) << r;
    EXPECT_EQ(s.cursor_row(), 21);
    EXPECT_EQ(s.cursor_col(), 1);
}

TEST(TextScreen, LineEndOutsideTheRegionMovesWithoutScrolling) {
    TextScreen s;
    label_rows(s);
    s.set_scroll_region(6, 21);
    // Row 22 is just below the region and row 3 above it; from both the cursor only goes down one
    // row.
    s.locate(22, 1);
    s.line_end();
    EXPECT_EQ(s.cursor_row(), 23);
    s.locate(3, 1);
    s.line_end();
    EXPECT_EQ(s.cursor_row(), 4);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r)) << r;
}

TEST(TextScreen, Row25NeverScrolls) {
    RecordingOutput out;
    TextScreen s(&out);
    label_rows(s);
    s.locate(25, 1);
    s.write(std::string(80, 'q'));
    s.line_end();
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.text(r, 1, 3), label(r)) << r;
    EXPECT_EQ(s.text(25), std::string(80, 'q'));
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_TRUE(out.scrolls.empty());
}

TEST(TextScreen, RestorePutsBackAllCellsAndRepaints) {
    RecordingOutput out;
    TextScreen s(&out);
    label_rows(s);
    s.set_colors(30, 4);
    s.locate(12, 40);
    s.write("guardado");
    ScreenCells saved = s.cells();
    s.clear();
    s.locate(2, 2);
    s.set_colors(7, 0);
    // Zeroed here so that the count covers restore alone, whatever the calls before it caused.
    out.repaints = 0;
    s.restore(saved);
    EXPECT_EQ(s.cells(), saved);
    EXPECT_EQ(out.repaints, 1);
    EXPECT_EQ(s.cursor_row(), 2);  // the cursor and the colours stay as they were
    EXPECT_EQ(s.cursor_col(), 2);
    EXPECT_EQ(s.foreground(), 7);
}

TEST(TextScreen, ControlBytesInTextAreCharacters) {
    RecordingOutput out;
    TextScreen s(&out);
    s.locate(3, 1);
    // The length is given because the last byte is a NUL, where a plain C string would end. Six
    // bytes fill six cells, so the cursor stops in column 7.
    s.write(std::string("\x07\x0d\x0a\x1b\x08\x00", 6));
    EXPECT_EQ(s.text(3, 1, 6), std::string("\x07\x0d\x0a\x1b\x08\x00", 6));
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 7);
    EXPECT_EQ(out.bells, 0);
}

TEST(TextScreen, PaletteNumbersMakeTheAttribute) {
    // Foreground 30 is 14 plus the blink bit 0x80, and background 12 shows as 4, which is 0x40:
    // together 0xCE.
    struct Case {
        int fg, bg;
        std::uint8_t attr;
    };
    // 16-31 blink; a background of 8-15 shows as n - 8.
    const Case cases[] = {{7, 0, 0x07}, {15, 1, 0x1F}, {0, 15, 0x70}, {30, 12, 0xCE}, {16, 0, 0x80}};
    TextScreen s;
    for (const auto& c : cases) {
        s.set_colors(c.fg, c.bg);
        s.locate(1, 1);
        s.write("x");
        EXPECT_EQ(s.at(1, 1).attr, c.attr) << c.fg << " " << c.bg;
    }
}

TEST(TextScreen, PositionOutsideTheScreenIsError5) {
    TextScreen s;
    // One step past each edge: above, below, left and right.
    const std::pair<int, int> bad[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}};
    for (auto [r, c] : bad) {
        try {
            s.locate(r, c);
            ADD_FAILURE() << r << "," << c;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

}  // namespace
}  // namespace zevra
