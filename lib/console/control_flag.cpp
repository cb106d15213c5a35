/*
 * Reads or changes one character of a fixed record by loading the whole record, replacing the
 * character in the buffer and writing the record back.
 */
#include "console/control_flag.h"

#include <string>

#include "platform/runtime_error.h"
#include "records/record_file.h"

namespace zevra {

bool control_flag_access(ConsoleState& s, FlagAccess access, int position) {
    if (position < 1 || position > CONTROL_FLAG_RECORD_LENGTH)
        guard(s.ctx, [&] {
            raise_error(errors::ILLEGAL_FUNCTION_CALL, std::string(CONTROL_FLAG_FILE) + ": posición " +
                                                           std::to_string(position));
        });
    RecordFile flags(s.ctx);
    flags.open(CONTROL_FLAG_FILE, CONTROL_FLAG_RECORD_LENGTH);
    flags.read(1);
    if (access != FlagAccess::read) {
        flags.set_text(position, 1, access == FlagAccess::set ? "1" : "0");
        flags.write(1);
    }
    // The answer comes from the buffer after any change; a character other than "1", such as a
    // zero byte, counts as not set.
    const bool on = flags.text(position, 1) == "1";
    flags.close();
    return on;
}

}  // namespace zevra
