#pragma once
// YRCZVR: the annual close. Behind the manager key and one confirmation it writes the empty
// record into every slot of the three statistics files, then goes back to the main menu.
#include "console/console_state.h"

namespace zevra {

constexpr const char* MAIN_MENU_PROGRAM = "\\TOLZVR\\MNUZVR";

// The program: common start, manager key, warning, confirmation, the three passes; it always
// ends by the transfer to the main menu, unless its handler ends it.
void annual_close_main(ProgramContext& ctx);

// The handler of this program: the common one, except that an error line waits for one key
// before the program ends, and a missing main menu (53, which only the transfer back can
// raise) ends the program silently.
ErrorHandler annual_close_error_handler(ConsoleState& s);

}  // namespace zevra
