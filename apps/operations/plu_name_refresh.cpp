#include "operations/plu_name_refresh.h"

#include <string>
#include <unordered_map>

#include "console/number_format.h"
#include "operations/pos_item_file.h"
#include "records/record_file.h"
#include "records/statistics_records.h"

namespace zevra {

namespace {

struct ItemNames {
    std::string long_name;
    std::string short_name;
};

// The item file read once, in order; the first PLU item of each code wins, which is what a
// scan from record 1 for every PLU would find.
std::unordered_map<std::string, ItemNames> index_plu_items(RecordFile& items) {
    std::unordered_map<std::string, ItemNames> index;
    for (std::int64_t n = 1;; ++n) {
        items.read(n);
        if (items.at_end()) break;
        auto item = PosItemRecord::decode(items.buffer());
        if (item.is_plu_item()) index.try_emplace(item.plu_code, ItemNames{item.long_name, item.short_name});
    }
    return index;
}

}  // namespace

void plu_name_refresh_main(ProgramContext& ctx) {
    RecordFile items(ctx);
    RecordFile plus(ctx);
    items.open(POS_ITEM_FILE, POS_ITEM_RECORD_LENGTH);
    plus.open(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH);
    auto index = index_plu_items(items);
    TextScreen& screen = ctx.screen();
    for (int r = 1; r <= PLU_SLOTS; ++r) {
        plus.read(r);
        screen.locate(23, 70);
        screen.write(render_template("###.##%", {r * 100.0 / PLU_SLOTS}));
        screen.line_end();
        if (plus.byte(1) == SLOT_FREE) continue;
        auto found = index.find(plus.text(2, 5));
        if (found == index.end()) continue;
        // Only the two names are set: status, code and figures go back as read.
        plus.set_text(7, 24, found->second.long_name);
        plus.set_text(31, 8, found->second.short_name);
        plus.write(r);
    }
    ctx.close_all_files();
}

}  // namespace zevra
