#include "platform/screen_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zevra {
namespace {

constexpr const char* HIDE = "\x1b[?25l";
constexpr const char* SHOW = "\x1b[?25h";

// An encoder whose terminal is known to show its cursor visible on row 1, column 1, in the
// underline shape, with nothing drawn: each case then sees only what its own changes cost.
ScreenEncoder settled(bool console = false) {
    ScreenEncoder e(console);
    e.cursor(1, 1, true, CursorShape::underline);
    e.take_frame();
    return e;
}

void put(ScreenEncoder& e, int row, int col, const std::string& text, std::uint8_t attr = 0x07) {
    for (char c : text) e.cell(row, col++, Cell{static_cast<std::uint8_t>(c), attr});
}

struct FrameCase {
    const char* name;
    std::function<void(ScreenEncoder&)> before;  // sent in a frame of its own first
    std::function<void(ScreenEncoder&)> change;
    std::string frame;
};

class EncoderFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(EncoderFrames, CellsGiveExactlyTheseBytes) {
    const auto& c = GetParam();
    ScreenEncoder e = settled();
    if (c.before) {
        c.before(e);
        e.take_frame();
    }
    c.change(e);
    EXPECT_EQ(e.take_frame(), c.frame);
    EXPECT_FALSE(e.pending());
    EXPECT_EQ(e.take_frame(), "") << "a frame goes out once";
}

std::string hidden(const std::string& drawing) { return HIDE + drawing + "\x1b[1;1H" + SHOW; }

INSTANTIATE_TEST_SUITE_P(
    Table, EncoderFrames,
    ::testing::Values(
        // CP437 box corner, smiley glyph of code 1, house of code 127 and n-tilde, in UTF-8.
        FrameCase{"Cp437GlyphsAsUtf8", nullptr, [](ScreenEncoder& e) { put(e, 2, 1, "\xC9\x01\x7F\xA4"); },
                  hidden("\x1b[2;1H\x1b[0;37;40m\xE2\x95\x94\xE2\x98\xBA\xE2\x8C\x82\xC3\xB1")},
        // PC light red (12) on blue (1), blinking: ANSI bright red 91, blue 44, blink 5.
        FrameCase{"ColoursAndBlink", nullptr, [](ScreenEncoder& e) { put(e, 4, 10, "x", 0x9C); },
                  hidden("\x1b[4;10H\x1b[0;91;44;5mx")},
        // PC brown (6) on cyan (3): ANSI yellow 33 on cyan 46.
        FrameCase{"PcPaletteOrder", nullptr, [](ScreenEncoder& e) { put(e, 4, 10, "y", 0x36); },
                  hidden("\x1b[4;10H\x1b[0;33;46my")},
        // Cells in a row follow each other with no move; a gap or a new row needs one, a
        // colour change one SGR.
        FrameCase{"MovesOnlyWhereTheCellsJump", nullptr,
                  [](ScreenEncoder& e) {
                      put(e, 3, 1, "ab");
                      put(e, 3, 5, "c");
                      put(e, 4, 1, "d", 0x1F);
                  },
                  hidden("\x1b[3;1H\x1b[0;37;40mab\x1b[3;5Hc\x1b[4;1H\x1b[0;97;44md")},
        // Written out of order, the cells still go in screen order.
        FrameCase{"ScreenOrder", nullptr,
                  [](ScreenEncoder& e) {
                      put(e, 9, 2, "B");
                      put(e, 9, 1, "A");
                  },
                  hidden("\x1b[9;1H\x1b[0;37;40mAB")},
        // Only what differs from what the terminal shows goes out.
        FrameCase{"OnlyChangedCells", [](ScreenEncoder& e) { put(e, 5, 1, "1234"); },
                  [](ScreenEncoder& e) { put(e, 5, 1, "1239"); }, hidden("\x1b[5;4H9")},
        FrameCase{"UnchangedCellsSendNothing", [](ScreenEncoder& e) { put(e, 5, 1, "1234"); },
                  [](ScreenEncoder& e) { put(e, 5, 1, "1234"); }, ""},
        FrameCase{"SameGlyphOtherColour", [](ScreenEncoder& e) { put(e, 5, 1, "1"); },
                  [](ScreenEncoder& e) { put(e, 5, 1, "1", 0x70); }, hidden("\x1b[5;1H\x1b[0;30;47m1")},
        // Cursor alone: no hiding around it, and each of its parts only when it changes.
        FrameCase{"CursorMoveShapeAndVisibility", nullptr,
                  [](ScreenEncoder& e) { e.cursor(9, 9, false, CursorShape::block); },
                  "\x1b[9;9H\x1b[1 q\x1b[?25l"},
        FrameCase{"CursorUnchangedSendsNothing", nullptr,
                  [](ScreenEncoder& e) { e.cursor(1, 1, true, CursorShape::underline); }, ""},
        // After a filled line the cursor stands on column 80.
        FrameCase{"CursorPastTheLastColumnShowsOnIt", nullptr,
                  [](ScreenEncoder& e) { e.cursor(7, 81, true, CursorShape::underline); }, "\x1b[7;80H"},
        // A hidden cursor is not shown again after the drawing.
        FrameCase{"HiddenCursorStaysHidden", [](ScreenEncoder& e) { e.cursor(1, 1, false, CursorShape::underline); },
                  [](ScreenEncoder& e) { put(e, 2, 2, "h"); }, "\x1b[2;2H\x1b[0;37;40mh\x1b[1;1H"},
        FrameCase{"BellAndOwnBytesInOrder", nullptr,
                  [](ScreenEncoder& e) {
                      e.append("\x1b[?7l");
                      e.bell();
                  },
                  "\x1b[?7l\a"},
        // What the terminal showed is not known any more: the same cells go out again, and
        // the cursor with every part of it; it may be visible, so it is hidden first.
        FrameCase{"ForgottenCellsGoOutAgain", [](ScreenEncoder& e) { put(e, 5, 1, "ok"); },
                  [](ScreenEncoder& e) {
                      e.forget_shown();
                      e.resend_cursor();
                      put(e, 5, 1, "ok");
                  },
                  std::string(HIDE) + "\x1b[5;1H\x1b[0;37;40mok\x1b[1;1H\x1b[3 q" + SHOW}),
    [](const auto& info) { return std::string(info.param.name); });

// The terminal scrolls the region itself; the rows that moved are known at their new place, and
// the new last row goes out in the screen's colours.
TEST(ScreenEncoder, ScrollMovesTheShownRowsAndSendsTheNewOne) {
    ScreenEncoder e = settled();
    ScreenCells cells;
    cells.fill(Cell{' ', 0x07});
    auto at = [&](int row, int col) -> Cell& { return cells[static_cast<std::size_t>((row - 1) * 80 + col - 1)]; };
    at(10, 1) = Cell{'Z', 0x07};
    put(e, 10, 1, "Z");
    put(e, 21, 1, "Q");  // written, not yet sent when the scroll comes
    at(21, 1) = Cell{'Q', 0x07};
    e.take_frame();
    put(e, 21, 1, "W");
    // The scroll of rows 6..21: Z moves to row 9, W to row 20, row 21 is blank in blue.
    for (int r = 6; r < 21; ++r)
        for (int c = 1; c <= 80; ++c) at(r, c) = at(r + 1, c);
    at(20, 1) = Cell{'W', 0x07};
    for (int c = 1; c <= 80; ++c) at(21, c) = Cell{' ', 0x10};
    e.scrolled(cells, 6, 21);
    EXPECT_EQ(e.take_frame(), std::string(HIDE) + "\x1b[21;1HW" + "\x1b[6;21r\x1b[21;1H\x1b" "D\x1b[r" +
                                  "\x1b[21;1H\x1b[0;30;44m" + std::string(80, ' ') + "\x1b[1;1H" + SHOW);
    // Written again where the scroll put them, Z and W are already shown.
    put(e, 9, 1, "Z");
    put(e, 20, 1, "W");
    EXPECT_EQ(e.take_frame(), "");
}

TEST(ScreenEncoder, RedrawAfterAResizeSendsAll2000Cells) {
    ScreenEncoder e = settled();
    ScreenCells cells;
    cells.fill(Cell{'X', 0x07});
    e.repaint(cells);
    e.take_frame();
    e.redraw_all(cells);
    // A resize moves no colours: the ones in force stay known.
    std::string expected = std::string(HIDE) + "\x1b[?7l";
    for (int r = 1; r <= 25; ++r)
        expected += "\x1b[" + std::to_string(r) + ";1H" + std::string(80, 'X');
    // Then the cursor goes back where the program has it.
    expected += "\x1b[1;1H" + std::string(SHOW);
    EXPECT_EQ(e.take_frame(), expected);
}

TEST(ScreenEncoder, LinuxConsoleSetsTheCursorSizeItsOwnWay) {
    struct Case {
        bool console;
        CursorShape shape;
        const char* sequence;
    } cases[] = {
        {false, CursorShape::block, "\x1b[1 q"},
        {false, CursorShape::underline, "\x1b[3 q"},
        {true, CursorShape::block, "\x1b[?6c"},
        {true, CursorShape::underline, "\x1b[?2c"},
    };
    for (const auto& c : cases) {
        ScreenEncoder e(c.console);
        e.cursor(1, 1, true, c.shape);
        EXPECT_EQ(e.take_frame(), std::string("\x1b[1;1H") + c.sequence + SHOW) << c.console;
    }
}

TEST(ScreenEncoder, DroppedChangesNeverGoOut) {
    ScreenEncoder e = settled();
    put(e, 3, 3, "gone");
    e.bell();
    ASSERT_TRUE(e.pending());
    e.drop_pending();
    EXPECT_FALSE(e.pending());
    EXPECT_EQ(e.take_frame(), "");
}

}  // namespace
}  // namespace zevra
