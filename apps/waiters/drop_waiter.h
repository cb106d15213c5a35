#pragma once
// DRPZVR, the waiter removal: the emitter's monthly sales and days and his day's sales go to the
// receptor, the removal is logged in BAJMES.LOG and the emitter's record becomes a free slot.
#include "platform/program_context.h"

namespace zevra {

void drop_waiter_main(ProgramContext& ctx);

}  // namespace zevra
