#pragma once
// Small installations for the waiter ranking and the annual report: daily totals with their
// courtesies, and the waiter statistics, built in the test.
#include <map>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace zevra::testing {

struct DayFigures {
    double gross = 0;
    double courtesies = 0;
};

// Figures by slot; every other slot of the 372 is 0.
inline std::string day_totals_file(const std::map<int, DayFigures>& days) {
    std::string out;
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        DayTotalsRecord r;
        auto it = days.find(slot);
        if (it != days.end()) {
            r.gross_sales = it->second.gross;
            r.courtesies = it->second.courtesies;
        }
        out += r.encode();
    }
    return out;
}

inline WaiterStatsRecord waiter(const std::string& number, const std::string& name, std::int16_t category = 1) {
    WaiterStatsRecord r;
    r.status = 0;
    r.waiter_number = number;
    r.waiter_name = name;
    r.waiter_name.resize(24, ' ');
    r.category = category;
    return r;
}

// Sets month m (1-12) of a waiter.
inline WaiterStatsRecord& month(WaiterStatsRecord& r, int m, double sales, std::int16_t days) {
    r.month_sales[static_cast<std::size_t>(m - 1)] = sales;
    r.month_work_days[static_cast<std::size_t>(m - 1)] = days;
    return r;
}

inline WaiterStatsRecord free_waiter() { return WaiterStatsRecord{}; }

// The records, then free records up to the 750 slots, as the annual close leaves the file. (In
// a shorter file the slots past its end read as zero bytes, status 0: waiters in use, without
// number or sales.)
inline std::string waiter_file(const std::vector<WaiterStatsRecord>& records) {
    std::string out;
    for (const auto& r : records) out += r.encode();
    for (std::size_t i = records.size(); i < static_cast<std::size_t>(WAITER_SLOTS); ++i) out += empty_waiter_stats_image();
    return out;
}

inline void write_base_files(FakePlatform& p, const ReportParameters& params = {}) {
    p.install.write_file("PRMPLU.QUE", params.record());
    p.install.write_file("COLORS.ZVR", "0701140115011401140114010701070107010701");
}

inline std::string crlf(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "\r\n";
    return out;
}

inline int count_of(const std::string& bytes, const std::string& piece) {
    int n = 0;
    for (std::size_t at = bytes.find(piece); at != std::string::npos; at = bytes.find(piece, at + piece.size())) ++n;
    return n;
}

}  // namespace zevra::testing
