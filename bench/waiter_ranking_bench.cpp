// The whole waiter ranking on full files: 750 waiters in use, sales in every month and on the
// day, all 750 printed, to a capture printer. Beside it, the same program with the look-ups read
// record by record, as the rules describe them, in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "records/statistics_records.h"
#include "reports/waiter_ranking.h"
#include "report_bench.h"
#include "support/fakes.h"

namespace {

using namespace zevra;
using zevra::testing::FakePlatform;

std::string full_waiter_file() {
    std::string out;
    for (int i = 0; i < WAITER_SLOTS; ++i) {
        WaiterStatsRecord r;
        r.status = 0;
        r.waiter_number = std::to_string(1000 + i);
        r.waiter_name = "MESERO " + std::to_string(i);
        r.waiter_name.resize(24, ' ');
        r.category = static_cast<std::int16_t>(i % 10);
        // Spread the amounts so that the three rankings differ.
        r.day_sales = (i * 37) % 500 * 12.5;
        for (std::size_t m = 0; m < 12; ++m) {
            r.month_sales[m] = static_cast<double>((i * 13 + static_cast<int>(m) * 7) % 4000) * 10.25;
            r.month_work_days[m] = static_cast<std::int16_t>((i + static_cast<int>(m)) % 31);
        }
        out += r.encode();
    }
    return out;
}

std::unique_ptr<FakePlatform> installation() {
    static const std::string waiters = full_waiter_file();
    static const std::string totals = zevra::bench::full_day_totals(150.5);
    auto p = std::make_unique<FakePlatform>();
    p->install.write_file("PRMPLU.QUE", zevra::bench::report_parameters());
    p->install.write_file("COLORS.ZVR", std::string(40, '0'));
    p->install.write_file("VTATOT.QUE", totals);
    p->install.write_file("VTAXME.QUE", waiters);
    return p;
}

std::string run_report(FakePlatform& p, bool indexed) {
    p.run([&](ProgramContext& ctx) { WaiterRanking(ctx, WaiterRankingOptions{indexed}).run(); });
    return p.printer.bytes;
}

void whole_report(benchmark::State& state, bool indexed) {
    static const bool checked = (zevra::bench::check_same_report(installation, run_report, "VENTAS NETAS :"), true);
    (void)checked;
    zevra::bench::time_whole_report(state, installation, run_report, indexed);
}

void BM_WaiterRanking(benchmark::State& state) { whole_report(state, true); }
void BM_WaiterRankingNaiveLookups(benchmark::State& state) { whole_report(state, false); }

BENCHMARK(BM_WaiterRanking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaiterRankingNaiveLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
