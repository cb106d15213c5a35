#pragma once
// YRIZVR: sets the daily totals of a range of day slots of VTATOT.QUE back to zero, behind the
// manager key, one range after another until the user leaves.
#include "console/console_state.h"

namespace zevra {

// The program: common start, manager key, form, dialog; it ends without going back to the
// main menu, since it is started from outside the system.
void range_reset_main(ProgramContext& ctx);

// The handler of this program: the common one, except that an error line waits for one key
// before the files are closed and the program ends.
ErrorHandler range_reset_error_handler(ConsoleState& s);

}  // namespace zevra
