#pragma once
// The control flags of TOLCRT.GRL: record 1 of 104 characters, each "0" or "1".
#include "console/console_state.h"

namespace zevra {

constexpr const char* CONTROL_FLAG_FILE = "TOLCRT.GRL";
constexpr int CONTROL_FLAG_RECORD_LENGTH = 104;

enum class FlagAccess { read, set, clear };

// Reads, sets ("1") or clears ("0") the flag at `position` (1 to 104) of record 1 and returns
// whether it is set afterwards; the other characters of the record are written back as they
// were read. A missing file is created and its record reads as zero bytes, which is no flag
// set. A position outside the record is run-time error 5 for the program's handler.
bool control_flag_access(ConsoleState& s, FlagAccess access, int position);

}  // namespace zevra
