#pragma once
// TOLZVR/ZEVRA.LOG: the installation's own log of what the operator does not see on the screen
// (a half-done change rolled back at a start, the cause of a printer failure, a backup step that
// failed). One line an event: "YYYY-MM-DD HH:MM:SS PROGRAM text".
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zevra {

constexpr const char* EVENT_LOG_FILE = "ZEVRA.LOG";

// Appends one line in a single write, so that lines of programs running at once never
// interleave. A log that cannot be written is passed over: the event itself has been handled
// and the log must never stop a program. Returns whether the line was written.
bool append_event_log(const std::filesystem::path& program_dir, const DateTime& when,
                      std::string_view program, std::string_view text);

}  // namespace zevra
