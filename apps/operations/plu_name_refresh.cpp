#include "operations/plu_name_refresh.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "console/number_format.h"
#include "operations/pos_item_file.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "records/transaction.h"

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
    // The program has no common start, but starts the same way: nothing half done is read.
    roll_back_interrupted_change(ctx);
    RecordFile items(ctx);
    RecordFile plus(ctx);
    items.open(POS_ITEM_FILE, POS_ITEM_RECORD_LENGTH);
    plus.open(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH);
    auto index = index_plu_items(items);
    TextScreen& screen = ctx.screen();
    // The records read under the lock, as they will be written back: only the slots whose names
    // the item file gives are written, in runs of neighbouring slots.
    Transaction change(ctx);
    struct Run {
        int first;
        std::string bytes;  // whole records from `first` on
    };
    std::vector<Run> runs;
    const auto len = static_cast<std::size_t>(PLU_STATS_RECORD_LENGTH);
    for (int r = 1; r <= PLU_SLOTS; ++r) {
        plus.read(r);
        screen.locate(23, 70);
        screen.write(render_template("###.##%", {r * 100.0 / PLU_SLOTS}));
        screen.line_end();
        if (plus.byte(1) == SLOT_FREE) continue;
        auto found = index.find(plus.text(2, 5));
        if (found == index.end()) continue;
        const std::string read = plus.buffer();
        // Only the two names are set: status, code and figures go back as read.
        plus.set_text(7, 24, found->second.long_name);
        plus.set_text(31, 8, found->second.short_name);
        // A record that comes out as it was needs no write, unless it lies past the file's end.
        if (plus.buffer() == read && !plus.at_end()) continue;
        if (!runs.empty() && runs.back().first + static_cast<int>(runs.back().bytes.size() / len) == r)
            runs.back().bytes += plus.buffer();
        else
            runs.push_back({r, plus.buffer()});
    }
    for (const Run& run : runs)
        change.keep(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH, run.first, static_cast<std::int64_t>(run.bytes.size() / len));
    if (!runs.empty()) {
        change.begin_writes();
        for (const Run& run : runs) plus.write_run(run.first, run.bytes);
        plus.sync();
    }
    change.commit();
    ctx.close_all_files();
}

}  // namespace zevra
