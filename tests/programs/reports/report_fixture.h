/*
 * Builds the bytes of the data files a report program reads, runs the program on a fake platform
 * and splits what it printed. Record builders fill PLU statistics in memory, file builders encode
 * records one after another, and write_installation stores the results under their file names.
 * That has to happen before run_report_program, which constructs the program, runs it and returns
 * its exit status.
 */
#pragma once
// Small installations for the report programs: the parameter record, the colour record, the
// daily totals and the PLU statistics, built in the test.
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "records/statistics_records.h"
#include "support/fakes.h"

namespace zevra::testing {

struct ReportParameters {
    std::string top_n = "0750";
    std::string page_break = "0";
    std::string class_vector = "AABBAABB";
    std::string drive = "C";
    std::string company = "LA FONDA";
    std::string statistics_date = "01ENE25";  // characters 6-7: the statistics year

    // The 128 bytes start as blanks, so whatever no put covers, such as 75 to 128, stays blank.
    std::string record() const {
        std::string r(128, ' ');
        // Positions count from 1. A short value is padded with blanks and a long one cut, so a
        // field can't push the next one along: "LA FONDA" at 17 takes 8 of its 35 bytes and 27
        // blanks follow, up to 51.
        auto put = [&](int pos, int width, const std::string& v) {
            for (int i = 0; i < width; ++i)
                r[static_cast<std::size_t>(pos - 1 + i)] = i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : ' ';
        };
        put(1, 1, "1");
        put(2, 1, "1");
        put(3, 4, top_n);
        put(7, 1, page_break);
        put(8, 8, class_vector);
        put(16, 1, drive);
        put(17, 35, company);
        put(52, 5, "12345");
        put(57, 5, "54321");
        put(62, 7, statistics_date);
        put(69, 5, "16.00");
        put(74, 1, "0");
        return r;
    }
};

inline PluStatsRecord plu(const std::string& code, const std::string& name) {
    PluStatsRecord r;
    r.status = 0;
    r.plu_code = code;
    // The min keeps the unsigned subtraction from wrapping round for names over 24 letters; the
    // resize then cuts those to 24.
    r.plu_name = name + std::string(24 - std::min<std::size_t>(24, name.size()), ' ');
    r.plu_name.resize(24);
    return r;
}

// Sets month m (1-12) of a PLU.
inline PluStatsRecord& month(PluStatsRecord& r, int m, double units, double amount, std::int16_t days) {
    // Month 1 is element 0. The record itself is changed and returned, so calls can be nested.
    r.month_units[static_cast<std::size_t>(m - 1)] = units;
    r.month_amount[static_cast<std::size_t>(m - 1)] = amount;
    r.month_sale_days[static_cast<std::size_t>(m - 1)] = days;
    return r;
}

inline PluStatsRecord& day(PluStatsRecord& r, double units, double amount) {
    r.day_units = units;
    r.day_amount = amount;
    return r;
}

inline std::string plu_file(const std::vector<PluStatsRecord>& records) {
    std::string out;
    for (const auto& r : records) out += r.encode();
    return out;
}

// Gross sales by slot; every other slot of the 372 is 0.
inline std::string day_totals_file(const std::map<int, double>& gross) {
    std::string out;
    // A record's place in the file is its slot, so empty slots must be written too. Slots run 31
    // to a month: 1 February is slot 32. A key outside 1 to DAY_SLOTS is ignored.
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        DayTotalsRecord r;
        auto it = gross.find(slot);
        r.gross_sales = it == gross.end() ? 0 : it->second;
        out += r.encode();
    }
    return out;
}

inline void write_installation(FakePlatform& p, const ReportParameters& params, const std::map<int, double>& gross,
                               const std::vector<PluStatsRecord>& plus) {
    p.install.write_file("PRMPLU.QUE", params.record());
    p.install.write_file("COLORS.ZVR", "0701140115011401140114010701070107010701");
    p.install.write_file("VTATOT.QUE", day_totals_file(gross));
    p.install.write_file("VTAPLU.QUE", plu_file(plus));
}

// Printer bytes split at the line ends (the last entry is what follows the last line end).
inline std::vector<std::string> printed_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = bytes.find("\r\n", start);
        // Only the pair CR LF splits; a form feed stays in its line. "H\r\n" gives "H" and an
        // empty last entry.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            return lines;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
}

// The mode is appended as a single char, so mode 0 stays in the string as a real zero byte.
inline std::string esc(int mode) { return std::string("\x1B!") + static_cast<char>(mode); }
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Runs a report program object; notes how many files were still open when it ended.
struct ReportRun {
    int status = -1;
    // Stays 99 unless the program ends through ProgramExit, so a test that expects 0 also fails
    // when run() simply returns.
    std::size_t open_files_at_end = 99;
};

template <class Program, class... Options>
ReportRun run_report_program(FakePlatform& p, const Options&... options) {
    ReportRun r;
    r.status = p.run([&](ProgramContext& ctx) {
        Program program(ctx, options...);
        try {
            program.run();
        } catch (const ProgramExit&) {
            // Counted before the rethrow, while the program object still exists: files that only
            // its destructor would close still count as open. The rethrow lets p.run turn the exit
            // into a status.
            r.open_files_at_end = ctx.open_file_count();
            throw;
        }
    });
    return r;
}

}  // namespace zevra::testing
