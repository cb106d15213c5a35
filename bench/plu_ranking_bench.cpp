// The whole PLU ranking on full files: 3000 PLUs in use in all eight super-categories, sales in
// every month, 750 printed per class, to a capture printer. Beside it, the same program with
// the look-ups read record by record, as the rules describe them, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "records/statistics_records.h"
#include "reports/plu_ranking.h"
#include "report_bench.h"
#include "support/fakes.h"

namespace {

using namespace zevra;
using zevra::testing::FakePlatform;

std::string full_plu_file() {
    std::string out;
    for (int i = 0; i < PLU_SLOTS; ++i) {
        PluStatsRecord r;
        r.status = 0;
        char code[6];
        std::snprintf(code, sizeof code, "%d%04d", 1 + i % 8, i);
        r.plu_code = code;
        r.plu_name = "PLATILLO " + std::to_string(i);
        r.plu_name.resize(24, ' ');
        // Spread units so that the three rankings differ.
        r.day_units = (i * 37) % 50;
        r.day_amount = r.day_units * 35.5;
        for (int m = 0; m < 12; ++m) {
            r.month_units[static_cast<std::size_t>(m)] = (i * 13 + m * 7) % 400;
            r.month_amount[static_cast<std::size_t>(m)] = r.month_units[static_cast<std::size_t>(m)] * 42.25;
            r.month_sale_days[static_cast<std::size_t>(m)] = static_cast<std::int16_t>((i + m) % 31);
        }
        out += r.encode();
    }
    return out;
}

std::unique_ptr<FakePlatform> installation() {
    static const std::string plus = full_plu_file();
    static const std::string totals = zevra::bench::full_day_totals(0);
    auto p = std::make_unique<FakePlatform>();
    p->install.write_file("PRMPLU.QUE", zevra::bench::report_parameters());
    p->install.write_file("COLORS.ZVR", std::string(40, '0'));
    p->install.write_file("VTATOT.QUE", totals);
    p->install.write_file("VTAPLU.QUE", plus);
    return p;
}

std::string run_report(FakePlatform& p, bool indexed) {
    p.run([&](ProgramContext& ctx) { PluRanking(ctx, PluRankingOptions{indexed}).run(); });
    return p.printer.bytes;
}

void whole_report(benchmark::State& state, bool indexed) {
    static const bool checked = (zevra::bench::check_same_report(installation, run_report, "TOTALES:"), true);
    (void)checked;
    zevra::bench::time_whole_report(state, installation, run_report, indexed);
}

void BM_PluRanking(benchmark::State& state) { whole_report(state, true); }
void BM_PluRankingNaiveLookups(benchmark::State& state) { whole_report(state, false); }

BENCHMARK(BM_PluRanking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PluRankingNaiveLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
