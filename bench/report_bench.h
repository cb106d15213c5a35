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

#include "support/fakes.h"

namespace zevra::bench {

using Installation = std::function<std::unique_ptr<testing::FakePlatform>()>;
// Runs the report on the installation, indexed or reading record by record; returns the bytes.
using Report = std::function<std::string(testing::FakePlatform&, bool indexed)>;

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
