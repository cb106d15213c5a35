#pragma once
#include "platform/program_context.h"

namespace zevra {

// SETZVR: the form of the system parameters in record 1 of PRMPLU.QUE. Leaves through Esc or
// Up in the first field, by transfer to the main menu.
void parameter_editor_main(ProgramContext& ctx);

}  // namespace zevra
