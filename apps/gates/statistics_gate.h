#pragma once
// TOLZVR, the entry gate of the statistics system: the access key, then the main menu.
#include <string>

#include "console/console_state.h"
#include "platform/program_context.h"

namespace zevra {

constexpr const char* MAIN_MENU_PROGRAM = "\\TOLZVR\\MNUZVR";

void statistics_gate_main(ProgramContext& ctx);

// The five characters typed are the access key of the open parameter record only when all five
// are the same, blanks and case included.
bool is_access_key(const ConsoleState& s, const std::string& typed);

}  // namespace zevra
