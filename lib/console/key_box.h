#pragma once
#include <string>
#include <string_view>

#include "console/console_state.h"

namespace zevra {

// The "Clave de acceso:" box at (box_row, box_col) in the given colours; reads exactly
// key_length characters without echo (Enter, Esc and Backspace count as characters) and returns
// them. Neither compares nor leaves: the caller does both.
std::string ask_key_box(ConsoleState& s, int box_row, int box_col, int foreground, int background,
                        int key_length);

// The typed key against the stored one: equal only when every character is the same, capital
// and small letters differing and blanks counting.
bool key_matches(std::string_view typed, std::string_view stored);

// The 5-character prompt of the access and manager keys: row 7, column 29, 14 on 4.
inline std::string ask_five_character_key(ConsoleState& s) { return ask_key_box(s, 7, 29, 14, 4, 5); }

}  // namespace zevra
