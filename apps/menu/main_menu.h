#pragma once
// MNUZVR, the main menu of the statistics system: the reports as children, the maintenance
// programs and the POS side's close and backup by transfer.
#include "platform/program_context.h"

namespace zevra {

void main_menu_main(ProgramContext& ctx);

}  // namespace zevra
