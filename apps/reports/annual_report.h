#pragma once
// ANUZVR, the annual sales report: the gross sales of every day of the year in a grid of one
// column per month, the monthly totals, and the monthly summary rows (net sales, VAT,
// courtesies, days of sale, averages and variations). Three of the summary rows are also kept
// as text in RESULTA.AUD. The report asks for nothing and fits one printed page.
#include <array>
#include <string>

#include "console/console_state.h"
#include "records/record_file.h"
#include "reports/report_page.h"

namespace zevra {

constexpr const char* RESULTS_FILE = "RESULTA.AUD";
constexpr int RESULTS_RECORD_LENGTH = 256;
// Characters 15m - 14 to 15m of a results record hold month m's value as text.
constexpr int RESULT_SLOT_WIDTH = 15;
// The results records this program writes; record 4 and later belong to nobody here.
constexpr int RESULTS_RECORDS = 3;

// February 30 and 31 and day 31 of April, June, September and November have a slot in the
// daily totals but are no day; February 29 always is.
bool day_exists(int month, int day);

// The text of one month's value in a results record: its number-to-text form, cut to 15; a
// small fraction is written in full (never in the exponent form, whose cut would lose the
// exponent).
std::string result_slot_text(double value);

class AnnualReport {
public:
    explicit AnnualReport(ProgramContext& ctx);
    AnnualReport(const AnnualReport&) = delete;
    AnnualReport& operator=(const AnnualReport&) = delete;

    // The whole program; it ends through ProgramExit with all files closed.
    [[noreturn]] void run();

private:
    void open_day_totals();
    void reset_result_lines();
    void read_result_line(int record);
    void write_result_line(int record);
    void store_result(int month, double value);

    void start_annual_report();
    void print_annual_report();
    void accumulate();
    void print_annual_header(PrinterLine& line, int page_number);

    void print_day_lines();
    void print_month_totals();
    void print_rule();
    void print_summary_rows();
    void print_sale_days();
    void print_averages();
    void print_average_variations();
    void print_courtesy_shares();
    void print_courtesy_variations();

    // The value rows' cell of month m: nothing at all for 0.
    void print_grid_cell(int month, double value);
    void print_summary_cell(int column, double value);
    void print_percent_cell(int month, double value);
    double average(int month) const;

    ProgramContext& ctx_;
    ConsoleState s_;
    RecordFile totals_;
    RecordFile results_;
    PrinterLine line_;
    ReportPages pages_;

    // The VAT percentage is a 4-byte real in the old files' arithmetic; the sums stay 8-byte.
    float vat_percent_ = 0;
    std::string result_line_;

    // Index 1 to 12 for the months; day_grid_[m][32] is the month's total of its grid values.
    std::array<std::array<double, 33>, 13> day_grid_{};
    std::array<double, 13> month_gross_{};
    std::array<double, 13> month_courtesies_{};
    std::array<float, 13> sale_days_{};
};

void annual_report_main(ProgramContext& ctx);

}  // namespace zevra
