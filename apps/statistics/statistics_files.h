#pragma once
// What the range reset and the annual close share: the three statistics files, opened by the
// common start of both programs so that a missing file is created empty, and the manager key
// asked before either may touch them.
#include "console/console_state.h"
#include "records/record_file.h"

namespace zevra {

struct StatisticsFiles {
    explicit StatisticsFiles(ProgramContext& ctx) : waiters(ctx), days(ctx), plus(ctx) {}

    RecordFile waiters;  // VTAXME.QUE
    RecordFile days;     // VTATOT.QUE
    RecordFile plus;     // VTAPLU.QUE

    void open_all();
};

// The 5-character box over the screen as it was found; true when what was typed equals the
// stored manager key, character for character.
bool manager_key_accepted(ConsoleState& s);

}  // namespace zevra
