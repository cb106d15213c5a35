#pragma once
// The append side of the removal log BAJMES.LOG (the record itself is records/drop_log_record.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "records/drop_log_record.h"

namespace zevra {

// A figure of the log as zero-padded number text of `width` characters, from the number-to-text
// form of its precision (size 4 or 8). A negative figure keeps its minus sign in front of the
// zeros, so that the viewer reads it back as negative.
std::string drop_log_figure(double value, int width, int size);

// The entry written at record k: the removal date is today's date of the common start, the time
// is the clock's hh:mm now.
DropLogRecord build_drop_entry(ConsoleState& s, std::int64_t k, std::string_view emitter_number,
                               std::string_view receptor_number, double annual_sales,
                               float annual_work_days);

// Opens BAJMES.LOG for this call only, writes the entry after the last whole record (a partial
// last record is not an entry and is written over), flushes it to the disk and closes the file.
void append_drop_entry(ConsoleState& s, std::string_view emitter_number,
                       std::string_view receptor_number, double annual_sales, float annual_work_days);

}  // namespace zevra
