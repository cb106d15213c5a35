#pragma once
// The literal readings of the rules, for the benchmarks to set the programs beside: one read
// per record and a linear look-up from the first record every time.
#include "operations/pos_item_file.h"
#include "platform/program_context.h"
#include "records/record_file.h"
#include "records/statistics_records.h"

namespace zevra::bench {

// The name refresh: for every PLU in use, a scan of the item file from its first record.
inline void literal_name_refresh(ProgramContext& ctx) {
    RecordFile items(ctx);
    RecordFile plus(ctx);
    items.open(POS_ITEM_FILE, POS_ITEM_RECORD_LENGTH);
    plus.open(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH);
    for (int r = 1; r <= PLU_SLOTS; ++r) {
        plus.read(r);
        if (plus.byte(1) == SLOT_FREE) continue;
        for (std::int64_t n = 1;; ++n) {
            items.read(n);
            if (items.at_end()) break;
            auto item = PosItemRecord::decode(items.buffer());
            if (item.is_plu_item() && item.plu_code == plus.text(2, 5)) {
                plus.set_text(7, 24, item.long_name);
                plus.set_text(31, 8, item.short_name);
                plus.write(r);
                break;
            }
        }
    }
    ctx.close_all_files();
}

}  // namespace zevra::bench
