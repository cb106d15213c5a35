#pragma once
// The pop-up menus of the menu programs: a box of numbered items that the user walks with the
// arrow keys, Home and End, chooses from with Enter or the item's digit, leaves with Esc, or
// passes over with a function key. Positions are rows 1-25 and columns 1-80 of the box frame.
#include <string>
#include <string_view>
#include <vector>

#include "console/console_state.h"

namespace zevra {

// Item i of the open pop-up is menu_items[i - 1]. The caller puts the plain item texts in
// before every call: run_popup_menu pads them in place to the inner width of its box.
using MenuItems = std::vector<std::string>;

// exit_key after Esc; 0 after any other way out.
constexpr int POPUP_EXIT_ESC = 27;
// F1 to F8 end a pop-up with selection 101 to 108.
constexpr int FUNCTION_KEY_SELECTION_BASE = 100;

// Frame styles of draw_box. A style from 0 to 255 draws the whole frame with that character.
namespace box_style {
constexpr int DOUBLE_TOP_AND_BOTTOM = 256;  // ╒═╕ │ ╘═╛
constexpr int SINGLE = 257;                 // ┌─┐ │ └─┘
constexpr int DOUBLE_CORNERS = 258;         // ╔═╗ │ ╚═╝
constexpr int SINGLE_ALTERNATE = 259;       // ┌─┐ │ └─┘
}  // namespace box_style

// Shows the pop-up with items 1 to item_count (1 to 9) and runs it until the user chooses or
// leaves. `selection` is the item highlighted first (the caller keeps it, so a pop-up opens on
// the item chosen last); on return it is the item highlighted, or 101-108 for F1-F8, which
// leave the highlight where it was. With redraw_flag 0 the box and its items are drawn first;
// otherwise they are taken to be on the screen already and only the highlight is written.
// Items are white on black, the highlight black on white, the box in the colours current at the
// call. The box stays on the screen; the colours left are 7 on 0.
void run_popup_menu(ConsoleState& s, MenuItems& menu_items, int top, int left, int bottom, int right,
                    int item_count, int style, int& selection, int redraw_flag, int& exit_key);

// A frame from (top, left) to (bottom, right) with its inside blanked, in the current colours.
// No line is ended, so a box may use row 25.
void draw_box(ConsoleState& s, int top, int left, int bottom, int right, int style);

// menu_items[i - 1] at row top + i, column left + 1, for i = 1 to item_count, in the current
// colours.
void print_items(ConsoleState& s, const MenuItems& menu_items, int top, int left, int item_count);

}  // namespace zevra
