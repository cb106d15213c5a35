#pragma once
#include "console/console_state.h"

namespace zevra {

// Reads a short field at (row, col) of max_len characters of field_type (field_types::digits,
// decimal or any). Ends on Enter, Esc, the soft keys (codes 1, 2, 3) or a full
// field. Results: buffer, typed_key. Assigns the soft keys F8-F10 for the rest of the run.
void read_key_field(ConsoleState& s);
// The older form of the same field: Enter also ends the screen line after the field (Esc does
// not), and a full field takes no more characters but ends only on Enter, Esc or a soft key.
void read_key_field_old(ConsoleState& s);
// The one-key field of the prompts: one character of any kind at (row, col), read with
// read_key_field; the key also goes into answer_key.
void read_one_key(ConsoleState& s, double row, double col);

}  // namespace zevra
