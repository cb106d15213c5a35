#pragma once
#include "platform/program_context.h"

namespace zevra {

// BKWZVR: shows the warning screen when the last backup (the stamp file that TOLVAN.PRU names)
// is three or more days old; otherwise ends without showing anything.
void backup_warning_main(ProgramContext& ctx);

}  // namespace zevra
