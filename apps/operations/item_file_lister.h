#pragma once
#include "platform/program_context.h"

namespace zevra {

// LSTZVR: lists the PLU items of POS-B, one per key, scrolling like a console; "C" stops.
void item_file_lister_main(ProgramContext& ctx);

}  // namespace zevra
