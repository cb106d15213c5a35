#pragma once
// DLGZVR, the removal log viewer: BAJMES.LOG as a table that scrolls in rows 6 to 21, with a wait
// every 15 rows at which "C" leaves.
#include <string>

#include "platform/program_context.h"
#include "records/drop_log_record.h"

namespace zevra {

void drop_log_viewer_main(ProgramContext& ctx);

// The 80 CP437 characters of one entry's row (the figures read back as numbers).
std::string drop_log_row(const DropLogRecord& entry);

}  // namespace zevra
