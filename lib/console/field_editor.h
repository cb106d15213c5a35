#pragma once
#include <string>

#include "console/console_state.h"

namespace zevra {

// Edits `text` in place on the screen at (row, col) over max_len cells and returns when the
// user leaves the field; `key` receives the exit code (13 Enter or a filled field, 27 Esc,
// 72 Up, 80 Down, 59-68 F1-F10), as does s.exit_code. With `masked` each character is drawn as
// the mask character. Callers pass s.col, s.row, s.max_len and s.buffer.
void edit_field(ConsoleState& s, double& col, double& row, double& max_len, std::string& text,
                double& key, bool masked = false);

}  // namespace zevra
