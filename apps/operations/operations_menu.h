#pragma once
#include "platform/program_context.h"

namespace zevra {

// OPSZVR: the operator's menu over the POS order files, the POS reports and audits, the
// accumulation and the entry to the statistics system. Every command runs as a child between a
// save and a restore of the text screen.
void operations_menu_main(ProgramContext& ctx);

}  // namespace zevra
