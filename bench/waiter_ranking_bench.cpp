// The whole waiter ranking on full files: 750 waiters in use, sales in every month and on the
// day, all 750 printed, to a capture printer. Beside it, the same program with the look-ups read
// record by record, as the rules describe them, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "records/statistics_records.h"
#include "reports/waiter_ranking.h"
#include "support/fakes.h"

namespace {

using namespace zevra;
using zevra::testing::FakePlatform;

std::string parameters() {
    std::string r(128, ' ');
    r.replace(0, 7, "110750" "0");
    r.replace(7, 8, "AABBAABB");
    r.replace(15, 1, "C");
    r.replace(16, 8, "LA FONDA");
    r.replace(61, 7, "01ENE26");
    return r;
}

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

std::string full_day_totals() {
    std::string out;
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        DayTotalsRecord d;
        d.gross_sales = slot <= day_slot(12, 24) && slot % 31 != 0 ? 10000.0 + slot : 0;
        d.courtesies = d.gross_sales != 0 ? 150.5 : 0;
        out += d.encode();
    }
    return out;
}

std::unique_ptr<FakePlatform> installation() {
    static const std::string waiters = full_waiter_file();
    static const std::string totals = full_day_totals();
    auto p = std::make_unique<FakePlatform>();
    p->install.write_file("PRMPLU.QUE", parameters());
    p->install.write_file("COLORS.ZVR", std::string(40, '0'));
    p->install.write_file("VTATOT.QUE", totals);
    p->install.write_file("VTAXME.QUE", waiters);
    return p;
}

std::string run_report(FakePlatform& p, bool indexed) {
    p.run([&](ProgramContext& ctx) { WaiterRanking(ctx, WaiterRankingOptions{indexed}).run(); });
    return p.printer.bytes;
}

void check_same_report() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    auto a = installation();
    auto b = installation();
    std::string fast = run_report(*a, true), naive = run_report(*b, false);
    if (fast != naive || fast.find("VENTAS NETAS :") == std::string::npos) {
        std::cerr << "the two readings print different reports\n";
        std::abort();
    }
}

void whole_report(benchmark::State& state, bool indexed) {
    check_same_report();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = installation();
        state.ResumeTiming();
        bytes = run_report(*p, indexed).size();
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["printed_bytes"] = static_cast<double>(bytes);
}

void BM_WaiterRanking(benchmark::State& state) { whole_report(state, true); }
void BM_WaiterRankingNaiveLookups(benchmark::State& state) { whole_report(state, false); }

BENCHMARK(BM_WaiterRanking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaiterRankingNaiveLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
