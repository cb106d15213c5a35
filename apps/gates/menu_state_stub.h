#pragma once
// INIZVR, where the main menu's F5 leads: it ends at once, and with it the statistics system,
// so control goes back to whatever started the menu's chain of programs.
#include "platform/program_context.h"

namespace zevra {

void menu_state_stub(ProgramContext& ctx);

}  // namespace zevra
