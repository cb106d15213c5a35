/*
 * Runs the screen drawing routines against a console that records its output, then compares
 * characters, colours and cursor with what is expected. The routines take their input from fields
 * of con.s and from the colours and cursor in force, so a test sets those first and reads
 * con.screen(), con.out or con.s afterwards. Where stray writes matter, the screen is first filled
 * with 'x' in 2 on 0, so a cell that should be left alone still shows that fill.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <map>

#include "console/error_handler.h"
#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

// n counts glyphs, not bytes: times("─", 77) is 231 bytes long but stands for 77 cells once
// converted to CP437.
std::string times(const std::string& utf8, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += utf8;
    return out;
}

// A row as it should read: the glyphs (UTF-8, 80 of them) and one letter per cell naming its
// colours; "." is a cell the operation must not touch (the fill: 'x' in 2 on 0).
void expect_row(const TextScreen& screen, int row, const std::string& glyphs, const std::string& colours,
                const std::map<char, std::uint8_t>& legend) {
    // After cp437 each glyph is one byte, so the size is a cell count and column c sits at index c
    // - 1. A wrong length ends this helper before the loop; the calling test goes on.
    const std::string want = cp437(glyphs);
    ASSERT_EQ(want.size(), 80u) << "row " << row;
    ASSERT_EQ(colours.size(), 80u) << "row " << row;
    for (int c = 1; c <= 80; ++c) {
        const Cell cell = screen.at(row, c);
        EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(want[c - 1])) << "row " << row << " col " << c;
        EXPECT_EQ(cell.attr, legend.at(colours[c - 1])) << "row " << row << " col " << c;
    }
}

// 'B' has the same foreground and background, so a block and a blank look alike on the screen;
// only the separate check of the character tells them apart.
const std::map<char, std::uint8_t> FRAME_LEGEND = {
    {'Y', attr(14, 0)}, {'B', attr(1, 1)}, {'.', attr(2, 0)}};

// The frame spans columns 1 to 79: corner, 77 line glyphs, corner. The last 'x' of each framed row
// is the untouched column 80, and the interior keeps the fill because the frame does not clear it.
TEST(ScreenFrames, MenuFrameCellByCell) {
    Console con;
    con.fill('x', 2, 0);
    draw_menu_frame(con.s);
    const std::string x = "x";
    expect_row(con.screen(), 1, "┌" + times("─", 77) + "┐" + x, std::string(79, 'Y') + ".", FRAME_LEGEND);
    for (int r : {2, 3})  // the band leaves columns 2 and 78 as they were
        expect_row(con.screen(), r, "│x" + times("█", 75) + "x│x", "Y." + std::string(75, 'B') + ".Y.",
                   FRAME_LEGEND);
    expect_row(con.screen(), 4, "├" + times("─", 77) + "┤" + x, std::string(79, 'Y') + ".", FRAME_LEGEND);
    for (int r = 5; r <= 20; ++r)
        expect_row(con.screen(), r, "│" + times("x", 77) + "│x", "Y" + std::string(77, '.') + "Y.", FRAME_LEGEND);
    expect_row(con.screen(), 21, "└" + times("─", 77) + "┘" + x, std::string(79, 'Y') + ".", FRAME_LEGEND);
    for (int r = 22; r <= 25; ++r)
        expect_row(con.screen(), r, times("x", 80), std::string(80, '.'), FRAME_LEGEND);
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 0);
    EXPECT_EQ(con.out.scrolls, 0);
}

TEST(ScreenFrames, FormFrameCellByCellAndBrightWhiteOnBlueAfter) {
    Console con;
    con.fill('x', 2, 0);
    draw_form_frame(con.s);
    expect_row(con.screen(), 1, "┌" + times("─", 78) + "┐", std::string(80, 'Y'), FRAME_LEGEND);
    for (int r : {2, 3})
        expect_row(con.screen(), r, "│" + times("█", 78) + "│", "Y" + std::string(78, 'B') + "Y", FRAME_LEGEND);
    expect_row(con.screen(), 4, "├" + times("─", 78) + "┤", std::string(80, 'Y'), FRAME_LEGEND);
    for (int r = 5; r <= 21; ++r)
        expect_row(con.screen(), r, "│" + times("x", 78) + "│", "Y" + std::string(78, '.') + "Y", FRAME_LEGEND);
    expect_row(con.screen(), 22, "└" + times("─", 78) + "┘", std::string(80, 'Y'), FRAME_LEGEND);
    for (int r = 23; r <= 25; ++r)
        expect_row(con.screen(), r, times("x", 80), std::string(80, '.'), FRAME_LEGEND);
    EXPECT_EQ(con.out.scrolls, 0);

    // Text written without a new colour shows bright white on blue.
    write_line_at(con.s, 10, 5, "A");
    EXPECT_EQ(con.screen().at(10, 5).attr, attr(15, 1));
}

struct HeaderCase {
    std::string year;
    std::string program_title;
    std::string company;
    std::string row2;  // columns 1..80; "." is a cell the header does not write
    std::string row3;
};

TEST(ScreenHeader, DateTitlesAndCompanyCentredInYellowOnBlue) {
    const std::string blanks80(80, '.');
    // row is taken by value, so blanks80 stays unchanged and calls can be nested, the outer one
    // writing over the inner. The text must end by column 80, or the row would grow.
    auto place = [&](std::string row, int col, const std::string& text) {
        row.replace(col - 1, text.size(), text);
        return row;
    };
    // Years get their century: 79 and 00 become 2079 and 2000 but 85 becomes 1985, so the change
    // lies above 79 and no higher than 85. In the last case the T's cover columns 3 to 42 and ACME
    // replaces 38 to 41, which leaves one T at column 42.
    const std::vector<HeaderCase> cases = {
        // "SISTEMA ZEVRA" (13 characters) starts at column 34; 35 characters at column 23.
        {"26", "Ranking de PLUs", "RESTAURANTE LA TERRAZA DEL PUERTO S",
         place(place(blanks80, 3, "24-Dic-2026"), 34, "SISTEMA ZEVRA"),
         place(place(blanks80, 3, "Ranking de PLUs"), 23, "RESTAURANTE LA TERRAZA DEL PUERTO S")},
        {"85", "P", "EL SOL", place(place(blanks80, 3, "24-Dic-1985"), 34, "SISTEMA ZEVRA"),
         place(place(blanks80, 3, "P"), 37, "EL SOL")},
        // A company name of 35 blanks is written as 35 blanks from column 23.
        {"79", "", std::string(35, ' '), place(place(blanks80, 3, "24-Dic-2079"), 34, "SISTEMA ZEVRA"),
         place(blanks80, 23, std::string(35, ' '))},
        // The company name is written after a long program title, over it.
        {"00", std::string(40, 'T'), "ACME", place(place(blanks80, 3, "24-Dic-2000"), 34, "SISTEMA ZEVRA"),
         place(place(blanks80, 3, std::string(40, 'T')), 38, "ACME")},
    };
    for (const auto& c : cases) {
        Console con;
        con.fill('x', 2, 0);
        con.s.header_day = "24";
        con.s.header_month = "Dic";
        con.s.header_year = c.year;
        con.s.system_title = "SISTEMA ZEVRA";
        con.s.program_title = c.program_title;
        con.s.company = c.company;
        draw_header(con.s);
        // Cells the header writes are yellow on blue; the rest keeps the fill.
        for (int r = 1; r <= 25; ++r) {
            const std::string want = r == 2 ? c.row2 : r == 3 ? c.row3 : blanks80;
            for (int col = 1; col <= 80; ++col) {
                const Cell cell = con.screen().at(r, col);
                const char w = want[col - 1];
                // A blank in the expected row is a written cell, yellow on blue, unlike "."; the
                // company name of 35 blanks depends on that difference.
                const Cell expected = w == '.' ? Cell{'x', attr(2, 0)}
                                               : Cell{static_cast<std::uint8_t>(w), attr(14, 1)};
                EXPECT_EQ(cell, expected) << c.year << " row " << r << " col " << col;
            }
        }
        EXPECT_EQ(con.screen().foreground(), 7);
        EXPECT_EQ(con.screen().background(), 0);
    }
}

// The first drawing replaces header_year "97" with "1997", so the second starts from four digits.
// It must take them as complete and not add a century again.
TEST(ScreenHeader, SecondHeaderShowsTheSameYear) {
    Console con;
    con.s.header_day = "05";
    con.s.header_month = "Mar";
    con.s.header_year = "97";
    con.s.system_title = "SISTEMA ZEVRA";
    draw_header(con.s);
    EXPECT_EQ(con.screen().text(2, 3, 13), "05-Mar-1997");
    con.screen().clear();
    draw_header(con.s);
    EXPECT_EQ(con.screen().text(2, 3, 13), "05-Mar-1997");
    EXPECT_EQ(con.s.header_year, "1997");
}

// Starting from 14 on 1 makes the return to 7 on 0 visible even though no cell is written.
TEST(ScreenHeader, RightsLineDrawsNothing) {
    Console con;
    con.fill('x', 2, 0);
    con.screen().set_colors(14, 1);
    draw_rights_line(con.s);
    EXPECT_TRUE(con.out.writes.empty());
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 0);
}

// center_text and center_width go in and center_col comes out, all through con.s. The examples fit
// floor((width - length) / 2) + 1: 79 and 13 give 33 + 1 = 34, while 79 and 78 drop the half
// column and give 1.
TEST(ScreenCentring, CentreColumnExamples) {
    struct Case { double width; int length; double col; };
    for (auto c : {Case{79, 13, 34}, Case{79, 35, 23}, Case{79, 0, 40}, Case{79, 78, 1}, Case{77, 14, 32}}) {
        Console con;
        con.s.center_text = std::string(static_cast<std::size_t>(c.length), 'a');
        con.s.center_width = c.width;
        center_column(con.s);
        EXPECT_EQ(con.s.center_col, c.col) << c.width << "/" << c.length;
    }
}

// Both row bounds are included, and a width of 78 from column 2 ends at column 79. Columns 1 and
// 80 and rows 4 and 22 are the nearest neighbours and must keep the fill.
TEST(ScreenFill, ShadeRowsFromTheColumnOverTheWidth) {
    Console con;
    con.fill('x', 2, 0);
    con.screen().set_colors(7, 0);
    con.s.fill_first_row = 5;
    con.s.fill_last_row = 21;
    con.s.fill_col = 2;
    con.s.fill_width = 78;
    fill_background(con.s);
    const std::map<char, std::uint8_t> legend = {{'w', attr(7, 0)}, {'.', attr(2, 0)}};
    expect_row(con.screen(), 4, times("x", 80), std::string(80, '.'), legend);
    for (int r = 5; r <= 21; ++r)
        expect_row(con.screen(), r, "x" + times("░", 78) + "x", "." + std::string(78, 'w') + ".", legend);
    expect_row(con.screen(), 22, times("x", 80), std::string(80, '.'), legend);
}

// The beep moves the cursor, so code that writes after it has to place the cursor again; the "Z"
// shows where text would land otherwise.
TEST(ScreenPrimitives, BeepRingsAndLeavesTheCursorAtRowThreeColumnOne) {
    Console con;
    con.fill('x', 2, 0);
    beep(con.s);
    EXPECT_EQ(con.out.bells, 1);
    EXPECT_TRUE(con.out.writes.empty());  // nothing drawn
    write_text(con.s, "Z");
    EXPECT_EQ(con.screen().at(3, 1).ch, 'Z');
}

// The two halves tell the rounding rules apart: rounding half up would give row 3, and cutting off
// the fraction would give column 3. The cursor is hidden first so that its return shows.
TEST(ScreenPrimitives, LocateRoundsHalfToEvenAndShowsTheCursor) {
    Console con;
    con.screen().show_cursor(false);
    con.s.row = 2.5;
    con.s.col = 3.5;
    locate_row_col(con.s);
    EXPECT_EQ(con.screen().cursor_row(), 2);
    EXPECT_EQ(con.screen().cursor_col(), 4);
    EXPECT_TRUE(con.screen().cursor_visible());
}

TEST(ScreenPrimitives, PositionOutsideTheScreenIsARuntimeError) {
    Console con;
    for (auto [r, c] : {std::pair{0.0, 1.0}, std::pair{26.0, 1.0}, std::pair{1.0, 81.0}}) {
        con.s.row = r;
        con.s.col = c;
        EXPECT_THROW(locate_row_col(con.s), RuntimeError);
    }
}

// Inside con.run with a handler installed, the error no longer reaches the caller as an exception:
// run returns its code and a message stands on row 23. The comparison covers exactly 24 columns,
// double blanks included.
TEST(ScreenPrimitives, PositionOutsideTheScreenGoesToTheProgramsHandler) {
    Console con;
    con.ctx.install_handler(common_error_handler(con.s));
    con.s.row = 26;
    con.s.col = 1;
    const int status = con.run([&] { locate_row_col(con.s); });
    EXPECT_EQ(status, errors::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(con.screen().text(23, 1, 24), "Error en los datos  5  L");
}

// The foreground, white and grey calls must leave background 4 alone. Foreground 30 is kept as
// given and not cut down to 15 or less.
TEST(ScreenColours, PresetsForegroundsAndPairsFromTheColourRecord) {
    Console con;
    set_color_preset(con.s, 1, 4);
    set_foreground_color(con.s, 30);
    EXPECT_EQ(con.screen().foreground(), 30);
    EXPECT_EQ(con.screen().background(), 4);
    set_color_white(con.s);
    EXPECT_EQ(con.screen().foreground(), 15);
    set_color_grey(con.s);
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 4);

    // Pairs: "07" and " 7" both give 7; blanks or zero bytes give 0.
    con.s.colour_text = std::string("0104") + "1403" + " 7 1" + "1530" + std::string("  \0\0", 4) +
                        "0206" + std::string(16, ' ');
    struct Pair { int n, fg, bg; };
    for (auto p : {Pair{1, 1, 4}, Pair{2, 14, 3}, Pair{3, 7, 1}, Pair{4, 15, 30}, Pair{5, 0, 0}, Pair{6, 2, 6}}) {
        set_color_pair(con.s, p.n);
        EXPECT_EQ(con.screen().foreground(), p.fg) << p.n;
        // Only the low three bits are compared: for pair 4, 30 & 7 is 6, so the check holds
        // whether the screen keeps 30 or 6.
        EXPECT_EQ(con.screen().background() & 7, p.bg & 7) << p.n;
    }
    set_title_band_color(con.s);
    EXPECT_EQ(con.screen().foreground(), 4);
    EXPECT_EQ(con.screen().background(), 4);
}

// A table text is drawn in CP437 at its place and ends its line; a text placed with
// write_text_at leaves the cursor after it on the same row.
TEST(ScreenPrimitives, TableTextsAndPlacedTexts) {
    Console con;
    write_at(con.s, ScreenText{12, 18, "│ año ░"});
    // A hex escape swallows any hex digits that follow it. The blank after \xB3 and the "o" after
    // \xA4 end theirs; a letter from "a" to "f" there would need a split literal.
    const std::string want = "\xB3 a\xA4o \xB0";  // the CP437 codes of the box side, "ñ" and "░"
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(con.screen().at(12, 18 + static_cast<int>(i)).ch, static_cast<std::uint8_t>(want[i])) << i;
    EXPECT_EQ(con.screen().at(12, 17).ch, ' ');
    EXPECT_EQ(con.screen().cursor_row(), 13);
    EXPECT_EQ(con.screen().cursor_col(), 1);

    write_text_at(con.s, 9, 19, "0012");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(con.screen().at(9, 19 + c).ch, static_cast<std::uint8_t>("0012"[c]));
    EXPECT_EQ(con.screen().cursor_row(), 9);
    EXPECT_EQ(con.screen().cursor_col(), 23);
}

TEST(ScreenPrimitives, ClearScreenInTheBackgroundInForce) {
    Console con;
    con.fill('x', 2, 0);
    set_color_preset(con.s, 14, 1);
    clear_screen(con.s);
    EXPECT_EQ(con.screen().at(1, 1), (Cell{' ', attr(14, 1)}));
    EXPECT_EQ(con.screen().at(25, 80), (Cell{' ', attr(14, 1)}));
    EXPECT_EQ(con.screen().cursor_row(), 1);
    EXPECT_EQ(con.screen().cursor_col(), 1);
}

TEST(ScreenPrimitives, FormFeedGoesToThePrinterWithALineEnd) {
    Console con;
    printer_form_feed(con.s);
    EXPECT_EQ(con.p.printer.bytes, "\f\r\n");
}

// Both strings describe the same 80 cells, but glyphs may hold multi-byte characters, so a byte
// index is not a column there. Replace a row whole instead of patching it.
struct RowShape {
    std::string glyphs;  // UTF-8, 80 cells
    std::string colours;
};

// Rows 1 to 25 of a screen filled with "x" in 2 on 0, changed where an operation draws.
std::vector<RowShape> untouched_screen() { return std::vector<RowShape>(25, RowShape{times("x", 80), std::string(80, '.')}); }

// Replaces rows first to last, counted from 1, with a box from column 1 to right_col whose
// interior is fill, so bands and separators must be put in afterwards. With right_col 79, inner is
// 77 and one 'x' remains. right_col must lie between 2 and 80, since a negative length cast to
// size_t turns into a huge one.
void box_rows(std::vector<RowShape>& rows, int first, int last, int right_col, const std::string& top_left,
              const std::string& horizontal, const std::string& top_right, const std::string& vertical,
              const std::string& bottom_left, const std::string& bottom_right) {
    const int inner = right_col - 2;
    const std::string rest = times("x", 80 - right_col), rest_colours(static_cast<std::size_t>(80 - right_col), '.');
    const std::string line_colours = std::string(static_cast<std::size_t>(right_col), 'Y') + rest_colours;
    rows[first - 1] = {top_left + times(horizontal, inner) + top_right + rest, line_colours};
    for (int r = first + 1; r < last; ++r)
        rows[r - 1] = {vertical + times("x", inner) + vertical + rest,
                       "Y" + std::string(static_cast<std::size_t>(inner), '.') + "Y" + rest_colours};
    rows[last - 1] = {bottom_left + times(horizontal, inner) + bottom_right + rest, line_colours};
}

// Each case holds a picture of the 25 rows and the colours expected afterwards; one loop draws and
// compares them. The boxes and the blue screen must come out the same whatever colours were set
// before, and end in 7 on 0.
TEST(ScreenFrames, TheSixFurtherFramesAndBars) {
    struct Case {
        const char* name;
        BoxVariant variant;
        std::vector<RowShape> rows;
        int fg_after, bg_after;
    };
    std::vector<Case> cases;
    {
        auto rows = untouched_screen();
        box_rows(rows, 1, 21, 79, "┌", "─", "┐", "│", "└", "┘");
        rows[4] = {"├" + times("─", 77) + "┤x", std::string(79, 'Y') + "."};  // separator on row 5
        for (int r = 2; r <= 4; ++r)  // a three-row band over columns 3 to 77
            rows[r - 1] = {"│x" + times("█", 75) + "x│x", "Y." + std::string(75, 'B') + ".Y."};
        cases.push_back({"menu frame, separator on row 5", BoxVariant::menu_frame_three_row_band, rows, 7, 0});
    }
    {
        auto rows = untouched_screen();
        box_rows(rows, 1, 22, 80, "┌", "─", "┐", "│", "└", "┘");
        cases.push_back({"plain box of rows 1 to 22", BoxVariant::plain_box, rows, 7, 0});
    }
    {
        auto rows = untouched_screen();
        box_rows(rows, 1, 22, 80, "█", "█", "█", "█", "█", "█");
        cases.push_back({"frame of block characters", BoxVariant::block_frame, rows, 7, 0});
    }
    {
        auto rows = untouched_screen();
        for (int r = 1; r <= 23; ++r) rows[r - 1] = {times("█", 80), std::string(80, 'B')};
        cases.push_back({"rows 1 to 23 solid blue", BoxVariant::blue_screen, rows, 7, 0});
    }
    {
        auto rows = untouched_screen();
        // Index 11 is row 12, where the loop below puts the cursor. Its column 40 plays no part:
        // the bar runs from column 2 to 78 in the colours in force and leaves them set.
        rows[11] = {"x" + times("▄", 77) + "xx", "." + std::string(77, 'R') + ".."};
        cases.push_back({"bar on the cursor's row", BoxVariant::lower_half_bar, rows, 4, 7});
    }
    {
        auto rows = untouched_screen();
        box_rows(rows, 1, 6, 80, "┌", "─", "┐", "│", "└", "┘");
        cases.push_back({"six-row header box", BoxVariant::header_box, rows, 7, 0});
    }
    std::map<char, std::uint8_t> legend = FRAME_LEGEND;
    // legend is a copy, so FRAME_LEGEND stays as the other tests need it. 'R' must match the 4 on
    // 7 preset in the loop.
    legend['R'] = attr(4, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console con;
        con.fill('x', 2, 0);
        set_color_preset(con.s, 4, 7);
        locate(con.s, 12, 40);
        draw_box_variant(con.s, c.variant);
        for (int r = 1; r <= 25; ++r) expect_row(con.screen(), r, c.rows[r - 1].glyphs, c.rows[r - 1].colours, legend);
        EXPECT_EQ(con.screen().foreground(), c.fg_after);
        EXPECT_EQ(con.screen().background(), c.bg_after);
        EXPECT_EQ(con.out.scrolls, 0);
    }
}

// Each poll draws a dot, the one that finds Enter included, so two empty polls and Enter make 3.
// Keys before Enter are used up, while 'z' after it stays for the next reader. Without Enter the
// wait ends by itself after 5000 dots.
TEST(ScreenPrimitives, TheDottedWaitPollsForEnterAtMost5000Times) {
    const Key ENTER = Key::character(13), NONE = ScriptedKeyboard::NO_KEY;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int dots;
        std::size_t keys_left;
    } cases[] = {
        {"Enter at the third poll", {NONE, NONE, ENTER, Key::character('z')}, 3, 1},
        {"other keys are dropped", {Key::character('a'), Key::character(27), ENTER}, 3, 0},
        {"no Enter", {}, 5000, 0},
    };
    for (const auto& c : cases) {
        Console con;
        for (auto k : c.keys) con.keys.push(k);
        wait_enter_dotted(con.s);
        int dots = 0;
        for (const auto& w : con.out.writes) {
            // The dots overwrite one another in a single cell and do not run along the row.
            EXPECT_TRUE(w.row == 23 && w.col == 70 && w.cell.ch == '.') << c.name;
            ++dots;
        }
        EXPECT_EQ(dots, c.dots) << c.name;
        EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
        EXPECT_EQ(con.out.bells, 1) << c.name;  // after the wait, whichever way it ended
        EXPECT_EQ(con.screen().cursor_row(), 3) << c.name;
    }
}

// Escape and '9' are stored in answer_key just like 'C' and Enter; apart from Backspace, the keys
// tried here end the wait.
TEST(ScreenPrimitives, ThePrinterSetupBoxReadsOneKeyAtRow17Column45) {
    for (Key k : {Key::character('C'), Key::character(13), Key::character(27), Key::character('9')}) {
        Console con;
        con.fill('x', 2, 0);
        con.keys.push(Key::character(8));  // Backspace first is no answer
        con.keys.push(k);
        show_printer_setup_box(con.s);
        EXPECT_EQ(con.s.answer_key, k);
        // The screen is examined as it stood at the first wait for a key, with the box still up,
        // and not as it is after the call returns.
        const auto& waiting = con.keys.at_key.at(0);
        EXPECT_EQ(waiting.row, 17);
        EXPECT_EQ(waiting.col, 45);
        // The box fills rows 7 to 18 from column 10 and nothing outside them.
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                const bool inside = r >= 7 && r <= 18 && col >= 10 && col <= 70;
                EXPECT_EQ(waiting.at(r, col).attr, inside ? attr(14, 4) : attr(2, 0)) << r << "," << col;
            }
        EXPECT_EQ(waiting.text(7, 10, 10), cp437("┌"));
        EXPECT_EQ(waiting.text(18, 10, 10), cp437("└"));
        EXPECT_EQ(con.screen().foreground(), 7);
        EXPECT_EQ(con.screen().background(), 0);
    }
}

}  // namespace
}  // namespace zevra::testing
