#pragma once
// The screen every maintenance form starts from: cleared, the form frame, the header with the
// two titles, and the work area of rows 5 to 21 shaded with "░" in white on black.
#include <string_view>

#include "console/console_state.h"

namespace zevra {

// Titles in CP437. Leaves 7 on 0 in force.
void draw_form_screen(ConsoleState& s, std::string_view system_title, std::string_view program_title);

}  // namespace zevra
