#pragma once
// What the report benchmarks share: a fresh installation for every run (made outside the
// timing), a check that the indexed and the record-by-record readings print the same report,
// and the timing of the whole program to a capture printer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "records/statistics_records.h"
#include "support/fakes.h"

namespace zevra::bench {

using Installation = std::function<std::unique_ptr<testing::FakePlatform>()>;
// Runs the report on the installation, indexed or reading record by record; returns the bytes.
using Report = std::function<std::string(testing::FakePlatform&, bool indexed)>;

// Record 1 of PRMPLU.QUE: 750 PLUs per class, classes AABBAABB, work drive C.
inline std::string report_parameters() {
    std::string r(128, ' ');
    r.replace(0, 7, "110750" "0");
    r.replace(7, 8, "AABBAABB");
    r.replace(15, 1, "C");
    r.replace(16, 8, "LA FONDA");
    r.replace(61, 7, "01ENE26");
    return r;
}

// Sales on every day slot up to 24 December but day 31 of each month, with the courtesies given.
inline std::string full_day_totals(double courtesies) {
    std::string out;
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        DayTotalsRecord d;
        d.gross_sales = slot <= day_slot(12, 24) && slot % 31 != 0 ? 10000.0 + slot : 0;
        d.courtesies = d.gross_sales != 0 ? courtesies : 0;
        out += d.encode();
    }
    return out;
}

inline void check_same_report(const Installation& make, const Report& report, const std::string& marker) {
    auto a = make();
    auto b = make();
    std::string fast = report(*a, true), naive = report(*b, false);
    if (fast != naive || fast.find(marker) == std::string::npos) {
        std::cerr << "the two readings print different reports\n";
        std::abort();
    }
}

inline void time_whole_report(benchmark::State& state, const Installation& make, const Report& report,
                              bool indexed) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = make();
        state.ResumeTiming();
        bytes = report(*p, indexed).size();
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["printed_bytes"] = static_cast<double>(bytes);
}

}  // namespace zevra::bench
