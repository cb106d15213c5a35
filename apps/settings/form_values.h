#pragma once
// What the two maintenance forms share: labels, value boxes and values written at column 19 in
// the colour pairs of the colour record.
#include <string_view>

#include "console/console_state.h"

namespace zevra {

constexpr int FORM_LABEL_COL = 2;
constexpr int FORM_VALUE_COL = 19;

// A label at column 2 of the row in colour pair 2.
void show_form_label(ConsoleState& s, int row, std::string_view label);
// A value box or a value at column 19 in colour pair 3, then white on black and bright white
// foreground, as the forms leave the colours after each box.
void show_form_value(ConsoleState& s, int row, std::string_view text);
// The clear screen, the form frame, the header with the given title and the shaded work area.
void draw_maintenance_form(ConsoleState& s, std::string_view program_title_cp437);

}  // namespace zevra
