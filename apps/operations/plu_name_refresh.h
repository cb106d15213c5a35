#pragma once
#include "platform/program_context.h"

namespace zevra {

// NMSZVR: copies the long and short names of each PLU item of POS-B into the PLU statistics
// record with the same code; nothing else of a record changes.
void plu_name_refresh_main(ProgramContext& ctx);

}  // namespace zevra
