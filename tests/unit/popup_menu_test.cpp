/*
 * Drives run_popup_menu and draw_box against a fake screen and keyboard and checks what they
 * return and what they leave on the screen. The keys are queued before the call, since the menu
 * reads them until one ends it. The selection goes in and out through one variable, the exit key
 * comes back in another, and the item texts are changed in place. A table of key sequences covers
 * the choices, single tests cover drawing and colours, and a second table covers the frame styles.
 */
#include <gtest/gtest.h>

#include "console/popup_menu.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::cp437;
using testing::FakePlatform;
using testing::ScriptedKeyboard;

constexpr std::uint8_t NORMAL = 0x07;     // 7 on 0
constexpr std::uint8_t HIGHLIGHT = 0x70;  // 0 on 7

MenuItems four_items() {
    return {"1) Ventas por Mesero", "2) Ventas por PLU", "3) Ventas Anuales", "4) Mantenimiento"};
}

// The item rows of the box from column 10 to 33: columns 11 to 32.
void expect_highlight_on(const FakePlatform& p, int item, int count) {
    // Item i stands on row 8 + i because the box's top edge is on row 8: item 1 on row 9, item 4
    // on row 12. Callers must draw their box there. An ASSERT failure leaves this helper but not
    // the calling test.
    for (int i = 1; i <= count; ++i)
        for (int c = 11; c <= 32; ++c)
            ASSERT_EQ(p.screen.at(8 + i, c).attr, i == item ? HIGHLIGHT : NORMAL) << "item " << i << " col " << c;
}

Key ch(char c) { return Key::character(c); }
Key ext(int s) { return Key::extended(s); }

// The returned selection and the highlighted item are kept apart because a function key returns
// 100 plus its number and does not move the highlight: F1 on item 3 gives 101 with item 3 still
// lit.
struct PopupCase {
    const char* name;
    int first_selection;
    std::vector<Key> keys;
    int selection;     // on return
    int exit_key;
    int highlighted;   // item shown highlighted on return
};

class PopupKeys : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupKeys, EndsWithSelectionExitKeyAndHighlight) {
    const PopupCase& c = GetParam();
    FakePlatform p;
    for (Key k : c.keys) p.keyboard.push(k);
    p.keyboard.push(ch('x'));  // must be left unread: the menu ended on the case's own keys
    ConsoleState s(p.ctx);
    MenuItems items = four_items();
    int selection = c.first_selection;
    // Starts at a value no case expects, so an exit key of 0 must have been written by the call.
    int exit_key = -1;
    run_popup_menu(s, items, 8, 10, 13, 33, 4, box_style::SINGLE, selection, 0, exit_key);
    EXPECT_EQ(selection, c.selection);
    EXPECT_EQ(exit_key, c.exit_key);
    EXPECT_EQ(p.keyboard.remaining(), 1u);
    expect_highlight_on(p, c.highlighted, 4);
    // The highlight colours must not stay current after the menu returns.
    EXPECT_EQ(p.screen.foreground(), 7);
    EXPECT_EQ(p.screen.background(), 0);
}


// Two rows traced: Down then F5 moves from item 1 to 2 and returns 105 with exit key 0 and item 2
// lit; Down then Esc returns the lit item, 2, with exit key 27. In the row of ignored keys the
// digits 5, 9 and 0 match none of the four items, so only the final '2' ends the menu.
INSTANTIATE_TEST_SUITE_P(
    Table, PopupKeys,
    ::testing::Values(
        PopupCase{"EnterOnFirst", 1, {ch(13)}, 1, 0, 1},
        PopupCase{"EnterOnGivenSelection", 3, {ch(13)}, 3, 0, 3},
        PopupCase{"UpOnFirstWrapsToLast", 1, {ext(scan::UP), ch(13)}, 4, 0, 4},
        PopupCase{"DownOnLastWrapsToFirst", 4, {ext(scan::DOWN), ch(13)}, 1, 0, 1},
        PopupCase{"DownTwice", 1, {ext(scan::DOWN), ext(scan::DOWN), ch(13)}, 3, 0, 3},
        PopupCase{"Home", 3, {ext(scan::HOME), ch(13)}, 1, 0, 1},
        PopupCase{"End", 2, {ext(scan::END), ch(13)}, 4, 0, 4},
        PopupCase{"DigitChoosesAtOnce", 1, {ch('3')}, 3, 0, 3},
        PopupCase{"LastDigit", 2, {ch('4')}, 4, 0, 4},
        PopupCase{"DigitsAboveCountAndOthersIgnored", 1,
                  {ch('5'), ch('9'), ch('0'), ch('a'), ch(' '), ext(scan::F9), ext(scan::F10),
                   ext(scan::LEFT), ext(scan::PGDN), ScriptedKeyboard::NO_KEY, ch('2')},
                  2, 0, 2},
        PopupCase{"F1KeepsHighlight", 3, {ext(scan::F1)}, 101, 0, 3},
        PopupCase{"F5", 1, {ext(scan::DOWN), ext(scan::F5)}, 105, 0, 2},
        PopupCase{"F8", 4, {ext(scan::F8)}, 108, 0, 4},
        PopupCase{"EscKeepsHighlightedItem", 1, {ext(scan::DOWN), ch(27)}, 2, 27, 2},
        PopupCase{"EscAtOnce", 4, {ch(27)}, 4, 27, 4}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST(PopupMenu, DrawsBoxAndItemsPaddedToTheInnerWidth) {
    FakePlatform p;
    p.keyboard.push(ch(13));
    ConsoleState s(p.ctx);
    MenuItems items = four_items();
    int selection = 1, exit_key = 0;
    run_popup_menu(s, items, 8, 10, 13, 33, 4, box_style::SINGLE, selection, 0, exit_key);
    // Columns 10 to 33 are 24 wide, which leaves 22 inside the frame. Item 1 has 20 characters and
    // gets one blank on each side; item 4 has 16 and gets one before and five after.
    EXPECT_EQ(p.row(8, 10, 33), cp437("┌──────────────────────┐"));
    EXPECT_EQ(p.row(9, 10, 33), cp437("│ 1) Ventas por Mesero │"));
    EXPECT_EQ(p.row(10, 10, 33), cp437("│ 2) Ventas por PLU    │"));
    EXPECT_EQ(p.row(12, 10, 33), cp437("│ 4) Mantenimiento     │"));
    EXPECT_EQ(p.row(13, 10, 33), cp437("└──────────────────────┘"));
    // The padding is written back into the caller's items, so they hold the 22-character texts
    // after the call.
    EXPECT_EQ(items[0], " 1) Ventas por Mesero ");
    EXPECT_EQ(items[3], " 4) Mantenimiento     ");
}

TEST(PopupMenu, WithRedrawFlagOnlyTheHighlightIsWritten) {
    FakePlatform p;
    // What a restored screen shows: another frame where the box would be drawn.
    for (int r = 8; r <= 13; ++r) {
        p.screen.locate(r, 10);
        p.screen.write(std::string(24, '#'));
    }
    p.keyboard.push(ch(13));
    ConsoleState s(p.ctx);
    MenuItems items = four_items();
    int selection = 2, exit_key = 0;
    // The argument after the selection is 1 here and 0 in the other tests; with 1 neither the
    // frame nor the other items are drawn over the '#' rows.
    run_popup_menu(s, items, 8, 10, 13, 33, 4, box_style::SINGLE, selection, 1, exit_key);
    EXPECT_EQ(p.row(8, 10, 33), std::string(24, '#'));
    EXPECT_EQ(p.row(9, 10, 33), std::string(24, '#'));
    EXPECT_EQ(p.row(10, 10, 33), "#" + std::string(" 2) Ventas por PLU    ") + "#");
    EXPECT_EQ(p.screen.at(10, 11).attr, HIGHLIGHT);
    // Column 10 belongs to the frame: the highlight starts one column further in.
    EXPECT_EQ(p.screen.at(10, 10).attr, NORMAL);
}

TEST(PopupMenu, MovingRewritesTheOldItemInNormalColours) {
    FakePlatform p;
    // The highlight goes 1, 2, 3 and back to 2, so item 3 has been lit and then rewritten; its
    // text on row 11 must still be whole.
    p.keyboard.push_all({ext(scan::DOWN), ext(scan::DOWN), ext(scan::UP), ch(13)});
    ConsoleState s(p.ctx);
    MenuItems items = four_items();
    int selection = 1, exit_key = 0;
    run_popup_menu(s, items, 8, 10, 13, 33, 4, box_style::SINGLE, selection, 0, exit_key);
    EXPECT_EQ(selection, 2);
    expect_highlight_on(p, 2, 4);
    EXPECT_EQ(p.row(11, 11, 32), " 3) Ventas Anuales    ");
}

TEST(PopupMenu, BoxTakesTheColoursCurrentAtTheCall) {
    FakePlatform p;
    // Set before the call, since the box is drawn in the colours then current. Foreground 14 on
    // background 1 makes the attribute 1 * 16 + 14 = 0x1E, while the lit item keeps its fixed
    // 0x70.
    p.screen.set_colors(14, 1);
    p.keyboard.push(ch(27));
    ConsoleState s(p.ctx);
    MenuItems items = {"1) Uno", "2) Dos"};
    int selection = 1, exit_key = 0;
    run_popup_menu(s, items, 3, 5, 6, 20, 2, box_style::SINGLE, selection, 0, exit_key);
    EXPECT_EQ(p.screen.at(3, 5).attr, 0x1E);
    EXPECT_EQ(p.screen.at(6, 20).attr, 0x1E);
    EXPECT_EQ(p.screen.at(4, 5).attr, 0x1E);
    EXPECT_EQ(p.screen.at(4, 6).attr, HIGHLIGHT);
}

struct BoxCase {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
};

class BoxStyles : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxStyles, FrameCharactersAndBlankInside) {
    const BoxCase& c = GetParam();
    FakePlatform p;
    // Filling the screen with 'x' shows both that the box blanks its inside and that it leaves the
    // cells around it alone. Row 25 gets 79 characters, so the last cell of the screen is not
    // written, as filling it can make a console scroll.
    for (int r = 1; r <= 25; ++r) {
        p.screen.locate(r, 1);
        p.screen.write(std::string(r == 25 ? 79 : 80, 'x'));
    }
    ConsoleState s(p.ctx);
    // On rows 22 to 25: nothing scrolls, so a box may use the last row.
    draw_box(s, 22, 3, 25, 8, c.style);
    EXPECT_EQ(p.row(22, 3, 8), cp437(c.top));
    EXPECT_EQ(p.row(23, 3, 8), cp437(c.middle));
    EXPECT_EQ(p.row(24, 3, 8), cp437(c.middle));
    EXPECT_EQ(p.row(25, 3, 8), cp437(c.bottom));
    EXPECT_EQ(p.row(22, 1, 2), "xx");
    EXPECT_EQ(p.row(23, 9, 9), "x");
    EXPECT_EQ(p.row(1), std::string(80, 'x'));
}

// Styles 256 to 259 select line frames, 257 and 259 giving the same one here. 219 and 42 are
// character codes, the CP437 full block and '*', and the whole frame is made of that character.
INSTANTIATE_TEST_SUITE_P(Table, BoxStyles,
                         ::testing::Values(BoxCase{256, "╒════╕", "│    │", "╘════╛"},
                                           BoxCase{257, "┌────┐", "│    │", "└────┘"},
                                           BoxCase{258, "╔════╗", "│    │", "╚════╝"},
                                           BoxCase{259, "┌────┐", "│    │", "└────┘"},
                                           BoxCase{219, "██████", "█    █", "██████"},
                                           BoxCase{42, "******", "*    *", "******"}));

}  // namespace
}  // namespace zevra
