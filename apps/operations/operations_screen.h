#pragma once
// What the operations programs (OPSZVR, ACCZVR) share: their start, their header and their
// error handler, and the accumulation warning box.
#include <string>
#include <string_view>

#include "console/console_state.h"

namespace zevra {

// Their error handler, then today's date checked and its month name, without the fallback.
void run_operations_start(ConsoleState& s);

// Writes the CP437 text at (row, col) in the colours given, with a line end.
void put_at(ConsoleState& s, int row, int col, int fg, int bg, std::string_view cp437_text);

// The accumulation warning, colour 15 on 7 at column 22, rows 10-18.
void draw_accumulation_warning(ConsoleState& s);

// A program key that is not set is a failure of the installation: it stops the program with a
// message naming the setting, before anything is asked of the user.
void require_key_setting(const std::string& hash, const char* setting);

// The program's own key: over a saved screen, the key box in 16 on 15 at (box_row, box_col)
// (with the accumulation warning when asked), `key_length` keys read without echo, the screen
// put back, and the keys compared with their hash in the settings. The caller has checked with
// require_key_setting that the hash is there.
bool ask_program_key(ConsoleState& s, int box_row, int box_col, int key_length, const std::string& hash,
                     bool with_accumulation_warning = false);

}  // namespace zevra
