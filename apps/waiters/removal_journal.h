#pragma once
// A waiter removal writes the receptor's record up to 13 times, then the log entry, then the
// emitter's empty record. To keep a removal all-or-nothing, the before-images of both records and
// the log's length (with the bytes of a partial last log record, which the entry writes over) are
// put into a journal beside the files and flushed to the disk before the first of those writes;
// the journal goes only after all of them are flushed too. A journal found at the next start is an
// interrupted removal and is rolled back: both records are restored and the log is cut back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "records/record_file.h"

namespace zevra {

constexpr const char* REMOVAL_JOURNAL_FILE = "DRPZVR.JNL";
constexpr int REMOVAL_JOURNAL_LENGTH = 584;

struct RemovalJournal {
    int emitter_slot = 0;
    int receptor_slot = 0;
    std::string emitter_image;   // 256 bytes of VTAXME.QUE as they were
    std::string receptor_image;  // likewise
    bool log_existed = false;
    std::uint64_t log_length = 0;  // bytes of BAJMES.LOG
    std::string log_tail;          // its bytes after the last whole record (fewer than 43)

    std::string encode() const;
    // Nothing when the bytes are not a whole, intact journal (one torn while it was written, before
    // any file of the removal was touched).
    static std::optional<RemovalJournal> decode(std::string_view bytes);
};

// Takes the before-images from the open waiter file and the log, writes the journal and flushes
// it to the disk. The removal's writes may start when it returns.
void begin_removal(ProgramContext& ctx, RecordFile& waiters, int emitter_slot, int receptor_slot);
// Every write of the removal is flushed: the journal is no longer needed.
void end_removal(ProgramContext& ctx);
// At the start of the program: undoes a removal that was interrupted, and drops a journal that
// was itself never finished. Returns true when a removal was rolled back.
bool roll_back_interrupted_removal(ProgramContext& ctx, RecordFile& waiters);

}  // namespace zevra
