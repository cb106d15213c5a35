/*
 * Draws the eight-key bar and single styled strings on a fake screen, then checks characters,
 * colours, the cursor and the colours left in force. The bar takes four rows: a frame row with the
 * captions, two label rows and a closing frame row. Its cells are nine columns wide, start at
 * columns 1, 11 and so on up to 71, and have one frame column between them. Expected positions
 * come from a table of literal columns, so the centring is not checked by repeating its own
 * formula.
 */
#include <gtest/gtest.h>

#include "console/function_key_bar.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::cp437;
using testing::FakePlatform;

constexpr std::uint8_t FRAME = 0x0E;  // yellow on black
constexpr std::uint8_t CELL = 0x4F;   // bright white on red

FunctionKeyLabels menu_labels() {
    // The comma parts the two lines of a label. Conversion to code page 437 gives one byte for
    // each screen column; in UTF-8 the accented letter would take two.
    return {cp437("Ventas,x Mesero"), cp437("Ventas,x PLU"),     cp437("Ventas,Anuales"),     cp437("Baja de,Meseros"),
            cp437("Paráme-,tros"),    cp437("Claves de,Acceso"), cp437("Respaldar,diskette"), cp437("Salir del,Sistema")};
}

// The main menu's bar: for each key, where its two lines start and where its caption stands.
struct CellCase {
    const char* line1;
    int col1;
    const char* line2;
    int col2;
    int caption_col;
};

// Columns count from 1. A text of n characters in the cell starting at c is centred at c + (9 - n)
// / 2, and a half goes to the even column: "tros" at 41 + 2.5 = 43.5 stands at 44, but "Acceso" at
// 51 + 1.5 = 52.5 stands at 52. Plain rounding down would put "tros" one column too far left.
// Captions stand at c + 3.
const CellCase MENU_CELLS[8] = {
    {"Ventas", 2, "x Mesero", 2, 4},      {"Ventas", 12, "x PLU", 13, 14},
    {"Ventas", 22, "Anuales", 22, 24},    {"Baja de", 32, "Meseros", 32, 34},
    {"Paráme-", 42, "tros", 44, 44},      {"Claves de", 51, "Acceso", 52, 54},
    {"Respaldar", 61, "diskette", 62, 64}, {"Salir del", 71, "Sistema", 72, 74},
};

TEST(FunctionKeyBar, FrameRowsInYellowOnBlack) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    draw_function_key_bar(s, 22, menu_labels());
    std::string top, bottom;
    for (int i = 0; i < 8; ++i) {
        if (i) {
            top += "┬";
            bottom += "┴";
        }
        top += "─────────";
        bottom += "─────────";
    }
    // The captions stand over the top line.
    std::string expected_top = cp437(top);
    // The replacement works on the converted string, where index equals column minus 1; in the
    // UTF-8 string it would cut line characters apart.
    for (int i = 0; i < 8; ++i) expected_top.replace(MENU_CELLS[i].caption_col - 1, 2, "F" + std::to_string(i + 1));
    EXPECT_EQ(p.row(22, 1, 79), expected_top);
    EXPECT_EQ(p.row(25, 1, 79), cp437(bottom));
    for (int r : {22, 25})
        for (int c = 1; c <= 79; ++c) ASSERT_EQ(p.screen.at(r, c).attr, FRAME) << r << "," << c;
    for (int r : {23, 24})
        for (int c = 10; c <= 70; c += 10) {
            EXPECT_EQ(p.screen.at(r, c).ch, 0xB3) << r << "," << c;
            EXPECT_EQ(p.screen.at(r, c).attr, FRAME);
        }
    // Column 80 is not part of the bar.
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(p.screen.at(r, 80), Cell{});
    // Whatever colours the bar used, later text must find light grey on black again.
    EXPECT_EQ(p.screen.foreground(), 7);
    EXPECT_EQ(p.screen.background(), 0);
}

TEST(FunctionKeyBar, EachCellHasItsLabelCentredOnRed) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    draw_function_key_bar(s, 22, menu_labels());
    for (int i = 0; i < 8; ++i) {
        const CellCase& k = MENU_CELLS[i];
        const int c = 1 + 10 * i;
        std::string row23(9, ' '), row24(9, ' ');
        std::string l1 = cp437(k.line1), l2 = cp437(k.line2);
        // Screen column minus the cell's first column is the index in the nine-character row: for
        // "x PLU", 13 - 11 = 2.
        row23.replace(k.col1 - c, l1.size(), l1);
        row24.replace(k.col2 - c, l2.size(), l2);
        EXPECT_EQ(p.row(23, c, c + 8), row23) << "F" << i + 1;
        EXPECT_EQ(p.row(24, c, c + 8), row24) << "F" << i + 1;
        for (int col = c; col <= c + 8; ++col) {
            ASSERT_EQ(p.screen.at(23, col).attr, CELL) << "F" << i + 1;
            ASSERT_EQ(p.screen.at(24, col).attr, CELL) << "F" << i + 1;
        }
        EXPECT_EQ(p.row(22, k.caption_col, k.caption_col + 1), "F" + std::to_string(i + 1));
    }
}

TEST(FunctionKeyBar, LabelWithoutCommaIsOneLineOnTheUpperRow) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    FunctionKeyLabels labels = menu_labels();
    labels[0] = "Salir";       // 5 characters: (9 - 5) / 2 = 2, column 3
    labels[1] = "123456789";   // fills the cell
    labels[2] = "";
    draw_function_key_bar(s, 22, labels);
    EXPECT_EQ(p.row(23, 1, 9), "  Salir  ");
    EXPECT_EQ(p.row(24, 1, 9), std::string(9, ' '));
    EXPECT_EQ(p.row(23, 11, 19), "123456789");
    EXPECT_EQ(p.row(24, 11, 19), std::string(9, ' '));
    EXPECT_EQ(p.row(23, 21, 29), std::string(9, ' '));
    // An empty label still gets its red background on both rows.
    EXPECT_EQ(p.screen.at(24, 21).attr, CELL);
}

TEST(FunctionKeyBar, TheLastCommaSplitsTheLabel) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    FunctionKeyLabels labels = menu_labels();
    // The upper line keeps the first comma as text. Both lines are three characters long, so three
    // blanks stand on each side.
    labels[0] = "a,b,cde";
    draw_function_key_bar(s, 22, labels);
    EXPECT_EQ(p.row(23, 1, 9), "   a,b   ");
    EXPECT_EQ(p.row(24, 1, 9), "   cde   ");
}

TEST(PrintStyled, SetsTheStyleWritesWithoutLineEndAndLeavesWhiteOnBlack) {
    struct Case {
        int style;
        std::uint8_t attr;
    };
    // Styles 1 and 2 bring their own colours; 0 and 3 write in those already set, here foreground
    // 10 on background 1, which is 1 * 16 + 10 = 0x1A.
    for (Case c : {Case{1, 0x0E}, Case{2, 0x4F}, Case{0, 0x1A}, Case{3, 0x1A}}) {
        FakePlatform p;
        ConsoleState s(p.ctx);
        p.screen.set_colors(10, 1);
        print_styled(s, 25, 70, "abc", c.style);
        EXPECT_EQ(p.row(25, 70, 72), "abc");
        EXPECT_EQ(p.screen.at(25, 71).attr, c.attr) << c.style;
        EXPECT_EQ(p.screen.cursor_row(), 25);
        // Three characters from column 70 end with the cursor at 73 on the same row; a line end
        // would have moved it down.
        EXPECT_EQ(p.screen.cursor_col(), 73);
        EXPECT_EQ(p.screen.foreground(), 7);
        EXPECT_EQ(p.screen.background(), 0);
    }
}

}  // namespace
}  // namespace zevra
