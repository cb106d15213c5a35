/*
 * Reads from record 1 upward and stops at the first match, leaving its bytes buffered for the
 * caller.
 */
#include "reports/code_lookup.h"

namespace zevra {

bool scan_for_code(RecordFile& file, int records, int code_pos, int code_width, std::string_view code) {
    for (int r = 1; r <= records; ++r) {
        file.read(r);
        if (file.text(code_pos, code_width) == code) return true;
    }
    return false;
}

}  // namespace zevra
