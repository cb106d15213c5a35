// The name refresh on full files (3000 PLUs in use, an item file of 20,000 records), against a
// naive reading of the same rule: a scan of the item file from its first record for every PLU.
#include <benchmark/benchmark.h>

#include "literal_readings.h"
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

void BM_NameRefresh(benchmark::State& state) {
    testing::FakePlatform p;
    write_fixture(p);
    for (auto _ : state) p.run(plu_name_refresh_main);
}
BENCHMARK(BM_NameRefresh)->Unit(benchmark::kMillisecond);

void BM_NameRefreshNaiveScan(benchmark::State& state) {
    testing::FakePlatform p;
    write_fixture(p);
    for (auto _ : state) p.run(zevra::bench::literal_name_refresh);
}
BENCHMARK(BM_NameRefreshNaiveScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
