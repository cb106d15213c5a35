#pragma once
// PLUZVR, the ranking of PLUs by units sold: the last day with sales, its month and the year
// up to that month, side by side, in a food section and a beverage section. Each of the two
// runs builds, sorts and loads the three periods' rankings through the rank work file; the
// first run sorts the food class first, the second the beverage class.
#include <optional>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "reports/code_lookup.h"
#include "reports/rank_file.h"
#include "reports/ranking_line.h"
#include "reports/report_page.h"

namespace zevra {

constexpr int RANK_ROWS = 750;

struct RankingRow {
    std::string plu_code = std::string(5, ' ');
    double value = 0;
};
// Row k (1 to RANK_ROWS) at index k - 1.
using RankingTable = std::vector<RankingRow>;

// The periods in the order of the tables: 1 day, 2 month, 3 year.
enum RankPeriod { PERIOD_DAY = 1, PERIOD_MONTH = 2, PERIOD_YEAR = 3 };

struct PluRankingOptions {
    // Look-ups by code through an index built once per run (the statistics do not change while
    // the report runs); false reads the file record by record for each look-up, the benchmark's
    // reference.
    bool indexed_lookup = true;
};

// What a look-up gives the printed lines.
struct PluFigures {
    std::string name;  // 24 characters once a PLU was found
    double day_amount = 0;
    double month_amount = 0;  // of the last month with sales
    double month_days = 0;
    double year_amount = 0;  // all twelve months
    double year_days = 0;
};

class PluRanking {
public:
    explicit PluRanking(ProgramContext& ctx, PluRankingOptions options = {});
    PluRanking(const PluRanking&) = delete;
    PluRanking& operator=(const PluRanking&) = delete;

    // The whole program; it ends through ProgramExit with all files closed.
    [[noreturn]] void run();

private:
    void read_settings();
    void clear_tables();
    void run_plu_report();
    void find_sales_period();
    void rank_three_periods(RankOrder order);
    void build_plu_sort_file(int period);
    void load_rankings(int period);
    void show_progress(int period, int record);

    double period_value(const PluStatsRecord& plu, int period) const;
    char class_letter_of(const std::string& code) const;
    PluFigures figures_of(const PluStatsRecord& plu) const;
    // Record r (1 to 3000) of the PLU statistics, decoded once for the run.
    const PluStatsRecord& plu_record(int r);
    void lookup_plu(const std::string& code);

    void print_plu_section(bool beverage_run);
    std::string row_class(int row) const;
    bool foreign_row(int row) const;
    void open_section(const std::string& class_letter);
    // Looks up row `row`'s item of period `period` (0 day, 1 month, 2 year) for its detail line.
    RankCells cells_of(int period, int row);
    void print_detail_line(int row, double position);
    void print_amount(double amount);
    void print_section_end();

    ProgramContext& ctx_;
    PluRankingOptions options_;
    ConsoleState s_;
    RecordFile totals_;
    RecordFile plus_;
    RankWorkFile work_;
    PrinterLine line_;
    ReportPages pages_;

    // Settings of the parameter record.
    double top_n_ = 0;
    std::string page_break_per_class_;
    std::string class_vector_;
    std::string statistics_year_;

    int first_slot_ = 0;
    int last_slot_ = 0;
    int last_month_ = 0;
    int last_day_ = 0;
    // The progress figure on the screen: its period and its tenths of a percent (0: none).
    int shown_period_ = 0;
    int shown_tenths_ = -1;
    RankingHeaderDates header_dates_;

    std::vector<RankingTable> tables_;  // day, month, year

    PluFigures found_;
    CodeLookup<PluFigures> index_;
    // The reference reading's own access to VTAPLU.QUE: read from the file at every look-up,
    // not from the copy the report reads whole.
    std::optional<RecordFile> scanned_;
    std::vector<PluStatsRecord> decoded_;

    // Across the two sections.
    std::string previous_class_ = " ";
    double counts_[3] = {0, 0, 0};
    double units_totals_[3] = {0, 0, 0};
    double amount_totals_[3] = {0, 0, 0};
};

void plu_ranking_main(ProgramContext& ctx);

}  // namespace zevra
