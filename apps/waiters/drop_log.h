#pragma once
// The append side of the removal log BAJMES.LOG (the record itself is records/drop_log_record.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "records/drop_log_record.h"

namespace zevra {

// The entry written at record k: the figures as zero-padded number text (entry number and days
// single precision, sales double; a negative figure keeps its sign), the removal date is today's date of the common start, the time
// is the clock's hh:mm now.
DropLogRecord build_drop_entry(ConsoleState& s, std::int64_t k, std::string_view emitter_number,
                               std::string_view receptor_number, double annual_sales,
                               float annual_work_days);

// The record number of the next entry: one past the last whole record (1 for a missing log).
std::int64_t drop_log_append_position(ConsoleState& s);

// Opens BAJMES.LOG for this call only, writes the entry as record k (drop_log_append_position:
// a partial last record is not an entry and is written over), flushes it to the disk and
// closes the file.
void append_drop_entry(ConsoleState& s, std::int64_t k, std::string_view emitter_number,
                       std::string_view receptor_number, double annual_sales, float annual_work_days);

}  // namespace zevra
