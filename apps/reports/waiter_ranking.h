#pragma once
// WTRZVR, the ranking of waiters by amount sold: the last day with sales, its month and the
// year, side by side, followed by the gross sales, the courtesies and the net sales of the
// three periods. One run of three passes (year, month, day) builds, sorts and loads the
// rankings through the rank work file 100VXM.QUE.
#include <string>
#include <vector>

#include "console/console_state.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "reports/code_lookup.h"
#include "reports/rank_file.h"
#include "reports/ranking_line.h"
#include "reports/report_page.h"
#include "reports/sales_period.h"

namespace zevra {

struct WaiterRankingRow {
    std::string waiter_number = std::string(4, ' ');
    double value = 0;
};
// Row k (1 to 750) at index k - 1.
using WaiterRankingTable = std::vector<WaiterRankingRow>;

struct WaiterRankingOptions {
    // Look-ups by number through an index built once per run (the statistics do not change
    // while the report runs); false reads the file record by record for each look-up, the
    // benchmark's reference.
    bool indexed_lookup = true;
};

// What a look-up gives the printed lines.
struct WaiterFigures {
    std::string name = std::string(24, ' ');
    double category = 0;    // 0 to 9
    double month_days = 0;  // of the last month with sales
    double year_days = 0;   // all twelve months
};

class WaiterRanking {
public:
    explicit WaiterRanking(ProgramContext& ctx, WaiterRankingOptions options = {});
    WaiterRanking(const WaiterRanking&) = delete;
    WaiterRanking& operator=(const WaiterRanking&) = delete;

    // The whole program; it ends through ProgramExit with all files closed.
    [[noreturn]] void run();

private:
    void read_settings();
    void run_waiter_report();
    void build_waiter_sort_file(int period);
    void load_rankings(int period);
    void show_progress(int period, int record);
    double period_value(const WaiterStatsRecord& waiter, int period) const;
    WaiterFigures figures_of(const WaiterStatsRecord& waiter) const;
    void lookup_waiter(const std::string& number);

    void print_waiter_report();
    // Looks up row `row`'s waiter of period `period` (0 day, 1 month, 2 year) for its detail line.
    RankCells cells_of(int period, int row);
    void print_detail_line(int row, double position);
    void print_totals_block();

    ProgramContext& ctx_;
    WaiterRankingOptions options_;
    ConsoleState s_;
    RecordFile waiters_;
    RecordFile totals_;
    RankWorkFile work_;
    PrinterLine line_;
    ReportPages pages_;

    std::string statistics_year_;
    SalesPeriod period_;
    RankingHeaderDates header_dates_;

    std::vector<WaiterRankingTable> tables_;  // day, month, year
    int written_ = 0;                         // records the last pass wrote

    WaiterFigures found_;
    CodeLookup<WaiterFigures> index_;

    double gross_totals_[3] = {0, 0, 0};  // day, month, year
};

void waiter_ranking_main(ProgramContext& ctx);

}  // namespace zevra
