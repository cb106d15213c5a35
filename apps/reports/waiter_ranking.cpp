#include "reports/waiter_ranking.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "records/installation_lock.h"
#include "records/parameter_record.h"

namespace zevra {

namespace {

constexpr int RANK_ROWS = 750;
enum { DAY = 0, MONTH = 1, YEAR = 2 };

// The screen texts of the program, in the order they appear.
const char* const TITLE = "IMPRIMIENDO VENTAS POR MESERO";
const char* const PROGRESS_TEMPLATE = "# ###.#%";

// The printed texts and templates.
const char* const AMOUNT_TEMPLATE = "#######.##";
const char* const TOTAL_TEMPLATE = "########.##";
const char* const GROSS_LABEL = "VENTAS BRUTAS:";
const char* const COURTESIES_LABEL = "(-)CORTESIAS :";
const char* const NET_LABEL = "VENTAS NETAS :";

// The detail line: the position, then the day, month and year blocks. The mode's "!" takes
// column 1, so every field prints one position left of its column, under its box heading.
// Ten million or more does not fit the amount template: its "%" form would run into the next
// column, whose move then breaks the detail line in two and the page count with it. Such an
// amount is printed in the same ten columns without its cents, as the PLU ranking prints its
// large amounts. No month has more than 31 working days, no year more than 365; figures beyond
// them are printed as the most a period can have.
constexpr RankColumn DAY_BLOCK[] = {
    {RankField::code, 7},
    {RankField::category, 12, 0, "#"},
    {RankField::name, 14, 22},
    {RankField::value, 36, 0, AMOUNT_TEMPLATE, NumberFit::when_wider},
};
constexpr RankColumn MONTH_BLOCK[] = {
    {RankField::code, 47},
    {RankField::category, 52, 0, "#"},
    {RankField::name, 54, 22},
    {RankField::value, 76, 0, AMOUNT_TEMPLATE, NumberFit::when_wider},
    {RankField::days, 87, 0, "##", NumberFit::as_template, 31},
};
constexpr RankColumn YEAR_BLOCK[] = {
    {RankField::code, 90},
    {RankField::category, 95, 0, "#"},
    {RankField::name, 97, 22},
    {RankField::value, 119, 0, AMOUNT_TEMPLATE, NumberFit::when_wider},
    {RankField::days, 130, 0, "###", NumberFit::as_template, 365},
};
const RankLineLayout DETAIL_LINE{{RankField::position, 3, 0, "###"}, {DAY_BLOCK, MONTH_BLOCK, YEAR_BLOCK}, ""};

// A figure whose bytes are no number (a damaged record) counts as nothing sold, so that one bad
// record cannot turn the rankings and the totals into garbage.
double figure(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

WaiterRanking::WaiterRanking(ProgramContext& ctx, WaiterRankingOptions options)
    : ctx_(ctx), options_(options), s_(ctx), waiters_(ctx), totals_(ctx), work_(ctx, RankFileKind::waiter),
      line_(ctx),
      pages_{line_, [this](PrinterLine& line, int page) {
                 print_ranking_header(line, waiter_ranking_layout(), header_dates_, page);
             }},
      tables_(3, WaiterRankingTable(RANK_ROWS)) {}

void waiter_ranking_main(ProgramContext& ctx) { WaiterRanking(ctx).run(); }

void WaiterRanking::run() {
    run_common_start(s_, StartVariant::full, common_error_handler(s_));
    line_.set_width(REPORT_LINE_WIDTH);
    read_settings();
    read_whole_files(ctx_, {{waiters_, WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH},
                            {totals_, DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH}});
    run_waiter_report();
    ctx_.end_program(0);
}

void WaiterRanking::read_settings() {
    using namespace parameter_fields;
    work_.drive = parameter_text(s_, hard_disk_drive)[0];
    statistics_year_ = parameter_text(s_, statistics_date).substr(5, 2);
}

void WaiterRanking::run_waiter_report() {
    period_ = find_sales_period(totals_);
    if (period_.last_slot == 0) {
        msg_no_sales(s_);
        return;
    }
    header_dates_ = RankingHeaderDates{s_.header_day, s_.header_month, s_.header_year, s_.company,
                                       two_digit_form(period_.last_day), month_name(period_.last_month),
                                       statistics_year_};
    set_color_preset(s_, 15, 7);
    write_line_at(s_, 20, 3, TITLE);
    set_color_preset(s_, 7, 0);

    for (int period : {3, 2, 1}) {
        build_waiter_sort_file(period);
        sort_rank_file(work_, RankOrder::waiter);
        load_rankings(period);
    }
    print_waiter_report();
}

void WaiterRanking::show_progress(int period, int record) {
    set_color_preset(s_, 15, 7);
    write_line_at(s_, 20, 68,
                  render_template(PROGRESS_TEMPLATE, {static_cast<double>(period), record * 100.0 / WAITER_SLOTS}));
    set_color_preset(s_, 7, 0);
}

double WaiterRanking::period_value(const WaiterStatsRecord& waiter, int period) const {
    switch (period) {
    case 1: return figure(waiter.day_sales);
    case 2: return figure(waiter.month_sales[static_cast<std::size_t>(period_.last_month - 1)]);
    default: {
        double sum = 0;
        for (double month : waiter.month_sales) sum += figure(month);
        return sum;
    }
    }
}

void WaiterRanking::build_waiter_sort_file(int period) {
    start_rank_file(work_);
    int out = 1;
    for (int r = 1; r <= WAITER_SLOTS; ++r) {
        waiters_.read(r);
        show_progress(period, r);
        check_print_pause(s_);
        if (s_.pause_status == 1) ctx_.end_program(0);
        WaiterStatsRecord waiter = WaiterStatsRecord::decode(waiters_.buffer());
        if (!waiter.in_use()) continue;
        WaiterRankRecord rank;
        rank.rank_value = period_value(waiter, period);
        rank.waiter_number = waiter.waiter_number;
        rank.keep_marker = 1;
        add_rank_record(work_, out, rank.encode());
        // The file has no gaps: only a written record takes a number.
        ++out;
    }
    write_rank_pass(work_);
    written_ = out - 1;
}

void WaiterRanking::load_rankings(int period) {
    WaiterRankingTable& table = tables_[static_cast<std::size_t>(period - 1)];
    for (int k = 1; k <= std::min(written_, RANK_ROWS); ++k) {
        work_.file.read(k);
        WaiterRankRecord rank = WaiterRankRecord::decode(work_.file.buffer());
        table[static_cast<std::size_t>(k - 1)] = WaiterRankingRow{rank.waiter_number, rank.rank_value};
    }
    work_.file.close();
}

WaiterFigures WaiterRanking::figures_of(const WaiterStatsRecord& waiter) const {
    WaiterFigures f;
    f.name = waiter.waiter_name;
    f.category = waiter.category < 0 || waiter.category > 9 ? 0 : waiter.category;
    f.month_days = waiter.month_work_days[static_cast<std::size_t>(period_.last_month - 1)];
    for (std::int16_t days : waiter.month_work_days) f.year_days += days;
    return f;
}

void WaiterRanking::lookup_waiter(const std::string& number) {
    if (options_.indexed_lookup) {
        const WaiterFigures* figures = index_.find(number, WAITER_SLOTS, [this](int r) {
            waiters_.read(r);
            WaiterStatsRecord waiter = WaiterStatsRecord::decode(waiters_.buffer());
            return std::pair{waiter.waiter_number, figures_of(waiter)};
        });
        if (figures) found_ = *figures;
        return;
    }
    if (scan_for_code(waiters_, WAITER_SLOTS, 2, 4, number))
        found_ = figures_of(WaiterStatsRecord::decode(waiters_.buffer()));
}

void WaiterRanking::print_waiter_report() {
    pages_.state = ReportPageState{};
    double position = 0;
    for (double& total : gross_totals_) total = 0;
    for (int i = 1; i <= RANK_ROWS; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const double values[3] = {tables_[DAY][k].value, tables_[MONTH][k].value, tables_[YEAR][k].value};
        if (values[DAY] == 0 && values[MONTH] == 0 && values[YEAR] == 0) break;
        position += 1;
        print_detail_line(i, position);
        for (int p = 0; p < 3; ++p) gross_totals_[p] += values[p];
    }
    if (position == 0) return;
    print_totals_block();
    fill_last_page(pages_);
}

RankCells WaiterRanking::cells_of(int period, int row) {
    const WaiterRankingRow& ranked = tables_[static_cast<std::size_t>(period)][static_cast<std::size_t>(row - 1)];
    lookup_waiter(ranked.waiter_number);
    const double days[3] = {0, found_.month_days, found_.year_days};
    return RankCells{.code = ranked.waiter_number,
                     .name = found_.name,
                     .category = found_.category,
                     .value = ranked.value,
                     .days = days[period]};
}

void WaiterRanking::print_detail_line(int row, double position) {
    print_rank_line(pages_, DETAIL_LINE, position, [&](int period) { return cells_of(period, row); });
}

void WaiterRanking::print_totals_block() {
    // The gross line carries the mode, whose "!" takes a column; the two lines after it stay
    // in that mode without a sequence, so their columns are one less to print under it.
    line_.mode(print_mode::CONDENSED_DOUBLE_STRIKE);
    line_.move_to(14);
    line_.text(GROSS_LABEL);
    line_.move_to(35);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[DAY]});
    line_.move_to(75);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[MONTH]});
    line_.move_to(118);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[YEAR]});
    line_.end_line();
    pages_.state.line_count += 1;

    double courtesies[3] = {0, 0, 0};
    int sale_days = 0;
    int first_sales_slot = 0;
    const int month_first = 31 * period_.last_month - 30;
    const int month_last = 31 * period_.last_month;
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        totals_.read(slot);
        const double gross = totals_.real(1);
        const double given = totals_.real(9);
        if (slot == period_.last_slot) courtesies[DAY] = given;
        if (slot >= month_first && slot <= month_last) courtesies[MONTH] += given;
        courtesies[YEAR] += given;
        if (gross != 0) {
            ++sale_days;
            if (first_sales_slot == 0) first_sales_slot = slot;
        }
    }

    line_.move_to(13);
    line_.text(COURTESIES_LABEL);
    line_.move_to(34);
    line_.number(TOTAL_TEMPLATE, {courtesies[DAY]});
    line_.move_to(74);
    line_.number(TOTAL_TEMPLATE, {courtesies[MONTH]});
    line_.move_to(117);
    line_.number(TOTAL_TEMPLATE, {courtesies[YEAR]});
    line_.end_line();

    line_.move_to(13);
    line_.text(NET_LABEL);
    line_.move_to(34);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[DAY] - courtesies[DAY]});
    line_.move_to(74);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[MONTH] - courtesies[MONTH]});
    line_.move_to(117);
    line_.number(TOTAL_TEMPLATE, {gross_totals_[YEAR] - courtesies[YEAR]});
    line_.end_line();

    line_.mode(print_mode::CONDENSED);
    line_.text(" ");
    line_.end_line();
    pages_.state.line_count += 3;

    print_information_line(line_, first_sales_slot, sale_days, s_.header_year);
    pages_.state.line_count += 1;
}

}  // namespace zevra
