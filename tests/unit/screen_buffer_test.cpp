/*
 * Checks that save_text_screen and restore_text_screen copy all 2000 cells of a TextScreen to a
 * TextScreenBuffer and back, and nothing else. The tests fill the screen with a pattern, save it,
 * spoil the screen and restore it, then compare the cells. Cursor and colours stay as the program
 * last set them, and the terminal hears of a restore as a single repaint.
 */
#include <gtest/gtest.h>

#include "console/screen_buffer.h"

namespace zevra {
namespace {

// Counts what reaches the terminal.
struct CountingOutput : ScreenOutput {
    // Only cells and repaints are counted; the other events are accepted and ignored.
    void cell_written(const TextScreen&, int, int) override { ++cells; }
    void scrolled(const TextScreen&, int, int) override {}
    void repaint(const TextScreen&) override { ++repaints; }
    void cursor_changed(const TextScreen&) override {}
    void bell() override {}
    void flush() override {}
    int cells = 0;
    int repaints = 0;
};

// Every code and attribute at least once, row 25 and the bottom-right cell included.
void fill_pattern(TextScreen& screen, int seed) {
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            // The code repeats every 256 cells and so does the colour pair, 32 foregrounds by 8
            // backgrounds, so 2000 cells cover them all. Another seed shifts the whole sequence,
            // which makes each cell differ from the earlier fill.
            int i = (r - 1) * SCREEN_COLS + (c - 1) + seed;
            screen.set_colors(i % 32, (i / 32) % 8);
            screen.locate(r, c);
            screen.write(std::string(1, static_cast<char>(i % 256)));
        }
}

TEST(ScreenBuffer, SaveThenRestoreGivesBackEveryCell) {
    TextScreen screen;
    fill_pattern(screen, 0);
    const ScreenCells before = screen.cells();
    TextScreenBuffer buffer;
    save_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    fill_pattern(screen, 7);
    screen.clear();
    restore_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    EXPECT_EQ(screen.cells(), before);
    EXPECT_EQ(screen.at(25, 80), before[SCREEN_CELLS - 1]);
}

TEST(ScreenBuffer, CellsAreInTheDisplaysOwnFormat) {
    TextScreen screen;
    screen.set_colors(30, 4);  // blinking yellow on red: attribute 0xCE
    screen.locate(1, 1);
    screen.write("\xDA");
    screen.set_colors(7, 1);
    screen.locate(25, 80);
    screen.write("A");
    TextScreenBuffer buffer;
    save_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    // The attribute is the high byte and the code the low one. 30 is 16 + 14: the 16 becomes the
    // blink bit 0x80, 14 is 0x0E and background 4 gives 0x40, together 0xCE.
    EXPECT_EQ(buffer.cells[0], 0xCEDA);
    EXPECT_EQ(buffer.cells[SCREEN_CELLS - 1], 0x1741);
    EXPECT_EQ(buffer.cells[1], 0x0720);  // a blank in 7 on 0
}

TEST(ScreenBuffer, NeverSavedBufferRestoresAnEmptyBlackScreen) {
    TextScreen screen;
    fill_pattern(screen, 3);
    TextScreenBuffer buffer;
    restore_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    // An unsaved buffer holds zeros, so the cells come back as code 0 with attribute 0, not as the
    // blank 0x0720 of a fresh screen.
    for (const Cell& c : screen.cells()) ASSERT_EQ(c, (Cell{0, 0}));
}

TEST(ScreenBuffer, TheSecondSaveReplacesTheFirst) {
    TextScreen screen;
    TextScreenBuffer buffer;
    fill_pattern(screen, 1);
    save_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    fill_pattern(screen, 2);
    const ScreenCells second = screen.cells();
    save_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    screen.clear();
    restore_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    EXPECT_EQ(screen.cells(), second);
}

TEST(ScreenBuffer, CursorAndColoursAreNotPartOfTheCopy) {
    // The result must be the same whichever mode is passed.
    for (int mode : {COPY_WITHOUT_RETRACE_WAIT, 0, 2}) {
        TextScreen screen;
        fill_pattern(screen, 0);
        const ScreenCells before = screen.cells();
        TextScreenBuffer buffer;
        // At the save the cursor is here and the colours are those of the last pattern cell, 1999:
        // 15 on 6. Had the copy included them, the restore would bring them back in place of 20,
        // 60 and 14 on 4.
        screen.locate(3, 4);
        save_text_screen(screen, mode, buffer);
        screen.clear();
        screen.set_colors(14, 4);
        screen.locate(20, 60);
        screen.show_cursor(false);
        restore_text_screen(screen, mode, buffer);
        EXPECT_EQ(screen.cells(), before) << mode;
        EXPECT_EQ(screen.cursor_row(), 20);
        EXPECT_EQ(screen.cursor_col(), 60);
        EXPECT_FALSE(screen.cursor_visible());
        EXPECT_EQ(screen.foreground(), 14);
        EXPECT_EQ(screen.background(), 4);
    }
}

TEST(ScreenBuffer, RestoreRepaintsTheWholeTerminalAndSaveSendsNothing) {
    CountingOutput out;
    TextScreen screen(&out);
    fill_pattern(screen, 0);
    TextScreenBuffer buffer;
    // Clears the counts left by the fill. The screen holds a pointer to this object, so it is
    // assigned to, not replaced by another one.
    out = CountingOutput{};
    save_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    EXPECT_EQ(out.repaints, 0);
    EXPECT_EQ(out.cells, 0);
    restore_text_screen(screen, COPY_WITHOUT_RETRACE_WAIT, buffer);
    EXPECT_EQ(out.repaints, 1);
}

}  // namespace
}  // namespace zevra
