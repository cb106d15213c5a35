// The name refresh on full files (3000 PLUs in use, an item file of 20,000 records), against a
// naive reading of the same rule: a scan of the item file from its first record for every PLU.
#include <benchmark/benchmark.h>

#include "operations/plu_name_refresh.h"
#include "operations/pos_item_file.h"
#include "records/record_codec.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "support/fakes.h"

namespace {

using namespace zevra;

void write_fixture(testing::FakePlatform& p) {
    std::string items;
    items.reserve(20000 * 128);
    for (int i = 0; i < 20000; ++i) {
        std::string r(128, ' ');
        put_text(r, 1, 2, i % 5 == 0 ? "12" : "18");
        // Codes 11111.. upward; the PLUs use every sixth one, so most look-ups go deep.
        int code = 11111 + i;
        put_text(r, 3, 5, std::to_string(code));
        put_text(r, 23, 24, "ARTICULO " + std::to_string(i));
        put_text(r, 47, 8, "ART" + std::to_string(i % 1000));
        items += r;
    }
    p.install.write_file("POS-B", items);
    std::string stats;
    for (int i = 0; i < PLU_SLOTS; ++i) {
        PluStatsRecord rec;
        rec.status = 1;
        rec.plu_code = std::to_string(11111 + (i * 6) % 20000);
        stats += rec.encode();
    }
    p.install.write_file("VTAPLU.QUE", stats);
}

void naive_refresh(ProgramContext& ctx) {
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

void BM_NameRefresh(benchmark::State& state) {
    testing::FakePlatform p;
    write_fixture(p);
    for (auto _ : state) p.run(plu_name_refresh_main);
}
BENCHMARK(BM_NameRefresh)->Unit(benchmark::kMillisecond);

void BM_NameRefreshNaiveScan(benchmark::State& state) {
    testing::FakePlatform p;
    write_fixture(p);
    for (auto _ : state) p.run(naive_refresh);
}
BENCHMARK(BM_NameRefreshNaiveScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
